/*
 * Loads several CSV tables into maps keyed by integers and answers lookups in them. Each Load
 * passes a function that turns one row into a record and files it, and the text comes from the
 * caller. Some results depend on row order: automatic grid positions, the lines of a talk and the
 * steps of the experience table are worked out while the rows pass by. Lookups that find nothing
 * give a default record, a null pointer or false, depending on their return type.
 */
#include "data/another_tables.h"

#include "data/table_decl.h"

namespace {

constexpr int32_t kAutoPlacement = 0;
constexpr int32_t kAnotherGroupCount = 4;
constexpr int32_t kPerRow = 6;
constexpr int32_t kLookupEntry = 5;
constexpr size_t kTalkTextChars = 1024;

// Turns one row into an entry by fixed column numbers. The two lists take eight columns each, 5 to
// 12 and 13 to 20, which is why placement is at 21.
AnotherPageEntry ReadPageEntry(const TableRow& r) {
    AnotherPageEntry e;
    e.page = r.Int(0);
    e.text = r.Text(1);
    e.group = r.Int(2);
    e.number = r.Int(3);
    e.value4 = r.Int(4);
    ReadIntColumns(r, e.listA, 5);
    ReadIntColumns(r, e.listB, 13);
    e.placement = r.Int(21);
    e.value22 = r.Int(22);
    e.value23 = r.Int(23);
    e.value24 = r.Int(24);
    for (int32_t k = 0; k < 5; ++k) {
        // Pairs lie side by side: k = 0 reads columns 25 and 26, k = 4 reads 33 and 34, and
        // value35 follows.
        e.pairs[k][0] = r.Int(25 + 2 * k);
        e.pairs[k][1] = r.Int(26 + 2 * k);
    }
    e.value35 = r.Int(35);
    e.value36 = r.Int(36);
    e.value37 = r.Int(37);
    e.value38 = r.Int(38);
    e.value39 = r.Int(39);
    e.value40 = r.Int(40);
    ReadIntColumns(r, e.values, 41);
    return e;
}

// Looks at one entry per page, the one numbered kLookupEntry, and skips pages without it. The
// outer map is walked in ascending page order, so when several pages pass the test the lowest page
// wins. The pointer leads into the map, which is why callers that hand out an entry copy it.
template <typename Test>
const AnotherPageEntry* FindEntry5(const std::map<int32_t, std::map<int32_t, AnotherPageEntry>>& pages, Test test) {
    for (const auto& [page, entries] : pages) {
        const AnotherPageEntry* e = FindIntKeyRecord(entries, kLookupEntry);
        if (e && test(*e)) return e;
    }
    return nullptr;
}

// Taking the array by reference fixes its length at eight at compile time.
bool Lists(const int32_t (&list)[8], int32_t value) {
    for (int32_t v : list) {
        if (v == value) return true;
    }
    return false;
}

}  // namespace

bool CAnotherPageContainer::Load(const char* text, size_t size) {
    // Local to the call, so the numbering in each group starts again with every Load.
    int32_t counters[kAnotherGroupCount] = {};
    return ReadTableRows(text, size, TableLayout{"another_page.csv"}, [&](const TableRow& r) {
        AnotherPageEntry e = ReadPageEntry(r);
        // Entries without a placement are laid out in their group's grid; a
        // group outside the four grids gets no position.
        if (e.placement == kAutoPlacement && e.group >= 0 && e.group < kAnotherGroupCount) {
            // Only entries without a placement advance the counter, so explicitly placed ones
            // leave no gap in the grid. The column cycles through 0 to 5: n = 7 lands in column 1.
            const int32_t n = counters[e.group]++;
            e.autoColumn = n % kPerRow;
            e.autoRow = (n + 1) / kPerRow + 1;
        }
        // emplace keeps what is already there, so of two rows with the same page and number the
        // first one counts.
        pages_[e.page].emplace(e.number, std::move(e));
    });
}

// Number 0 is read as 1. The entry is returned as a copy, which the caller may keep or change
// without touching the table.
AnotherPageEntry CAnotherPageContainer::GetText(int32_t page, int32_t number) const {
    const auto* entries = FindIntKeyRecord(pages_, page);
    const AnotherPageEntry* e = entries ? FindIntKeyRecord(*entries, number == 0 ? 1 : number) : nullptr;
    return e ? *e : AnotherPageEntry{};
}

// Searches both lists of each page's entry 5, sixteen integers in all, and stops at the first page
// with a match.
AnotherPageEntry CAnotherPageContainer::FindEntry5ByValue(int32_t value) const {
    const AnotherPageEntry* e =
        FindEntry5(pages_, [&](const AnotherPageEntry& x) { return Lists(x.listA, value) || Lists(x.listB, value); });
    return e ? *e : AnotherPageEntry{};
}

bool CAnotherPageContainer::HasPairValue(int32_t page, int32_t value) const {
    return FindEntry5(pages_, [&](const AnotherPageEntry& x) {
               // A page below 1 means no restriction, so every page's entry 5 is tested.
               if (page >= 1 && page != x.page) return false;
               for (const auto& pair : x.pairs) {
                   // Only the first half of a pair is compared; a value found just in the second
                   // half does not count.
                   if (pair[0] == value) return true;
               }
               return false;
           }) != nullptr;
}

bool CAnotherPageContainer::HasValue23(int32_t page, int32_t value) const {
    return FindEntry5(pages_, [&](const AnotherPageEntry& x) {
               // Follows the same page rule as HasPairValue: 0 or a negative page searches all of
               // them.
               return (page < 1 || page == x.page) && x.value23 == value;
           }) != nullptr;
}

CAnotherPageContainer& CAnotherPageContainer::Instance() {
    // Built on the first call; C++ guarantees that concurrent first calls construct it just once.
    // The other Instance methods work alike.
    static CAnotherPageContainer instance;
    return instance;
}

bool CAnotherTalkContainer::Load(const char* text, size_t size) {
    // The file name and the presence of column 8 come from members, so one class can serve table
    // files of both shapes; without the column value8 is 0.
    return ReadTableRows(text, size, TableLayout{file_}, [&](const TableRow& r) {
        AnotherTalkLine line;
        line.talkId = r.Int(0);
        line.value1 = r.Int(1);
        line.value2 = r.Int(2);
        line.label = r.Text(3);
        line.value4 = r.Int(4);
        line.text = r.Text(5, kTalkTextChars);
        line.value6 = r.Int(6);
        line.value7 = r.Int(7);
        line.value8 = readsValue8_ ? r.Int(8) : 0;
        // The first line with an id creates its talk, and later lines join it in file order even
        // if other talks stand in between. Loading again adds to the existing lines.
        AnotherTalk& talk = talks_[line.talkId];
        talk.talkId = line.talkId;
        talk.lines.push_back(std::move(line));
    });
}

const AnotherTalk* CAnotherTalkContainer::Find(int32_t talkId) const { return FindIntKeyRecord(talks_, talkId); }

CAnotherTalkContainer& CAnotherTalkContainer::Instance() {
    static CAnotherTalkContainer instance;
    return instance;
}

// Stores each row with its step, the difference from the row before it in the file. Values 100,
// 250 and 450 under the same key0 and key1 give steps 100, 150 and 200.
bool CAnotherSkillExpContainer::Load(const char* text, size_t size) {
    bool first = true;
    int32_t lastKey0 = 0, lastKey1 = 0;
    int64_t previous = 0;
    return ReadTableRows(text, size, TableLayout{"another_skill_exptable.csv"}, [&](const TableRow& r) {
        AnotherSkillExpRecord e{r.Int(0), r.Int(1), r.Int(2), r.Int64(3), 0};
        // The step counts from 0 again when either of the first two keys changes, or after a row
        // whose value is -1.
        if (first || previous == -1 || e.key0 != lastKey0 || e.key1 != lastKey1) previous = 0;
        // Subtracting as unsigned wraps on extreme values, where signed overflow would be
        // undefined.
        e.step = static_cast<int64_t>(static_cast<uint64_t>(e.value) - static_cast<uint64_t>(previous));
        previous = e.value;
        lastKey0 = e.key0;
        lastKey1 = e.key1;
        first = false;
        // Here the last row with the same three keys wins, unlike in the page table. Steps follow
        // file order, not key2 order, so the rows of a group must be sorted for a step to span
        // neighbouring keys.
        rows_[e.key0][e.key1].insert_or_assign(e.key2, e);
    });
}

// Goes down one map per key and stops at the first that is missing, so a partial match still gives
// the default record.
AnotherSkillExpRecord CAnotherSkillExpContainer::GetRecord(int32_t key0, int32_t key1, int32_t key2) const {
    const auto* a = FindIntKeyRecord(rows_, key0);
    const auto* b = a ? FindIntKeyRecord(*a, key1) : nullptr;
    const AnotherSkillExpRecord* e = b ? FindIntKeyRecord(*b, key2) : nullptr;
    return e ? *e : AnotherSkillExpRecord{};
}

CAnotherSkillExpContainer& CAnotherSkillExpContainer::Instance() {
    static CAnotherSkillExpContainer instance;
    return instance;
}

bool CAnotherSkillInfoContainer::Load(const char* text, size_t size) {
    // The member pointer tells the loader which field is the key.
    return LoadKeyedTable(rows_, &AnotherSkillInfoRecord::id, TableLayout{"another_skillinfo.csv"}, text, size,
                          [](const TableRow& r) {
                              AnotherSkillInfoRecord s;
                              s.id = r.Int(0);
                              for (int32_t k = 0; k < 5; ++k) {
                                  // Numbers and texts alternate: k = 0 reads columns 1 and 2, k =
                                  // 4 reads 9 and 10.
                                  s.values[k] = r.Int(1 + 2 * k);
                                  s.texts[k] = r.Text(2 + 2 * k);
                              }
                              // The optional is filled for every row, so nothing is filtered out
                              // here.
                              return std::optional(std::move(s));
                          });
}

const AnotherSkillInfoRecord* CAnotherSkillInfoContainer::Find(int32_t id) const {
    return FindIntKeyRecord(rows_, id);
}

CAnotherSkillInfoContainer& CAnotherSkillInfoContainer::Instance() {
    static CAnotherSkillInfoContainer instance;
    return instance;
}

// Merges up to two rows into one record: column 4 picks the slot and the list that a row fills.
// Rows with a nonzero column 2 are passed over.
bool CAnotherTransSkillContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"another_transform_skill.csv"}, [&](const TableRow& r) {
        if (r.Int(2) != 0) return;
        const int32_t index = r.Int(4);
        if (index < 0 || index > 1) return;  // two slots only
        AnotherTransSkillRecord fresh;
        fresh.id = r.Int(0);
        fresh.subId = r.Int(1);
        fresh.value3 = r.Int(3);
        // try_emplace leaves an existing record alone, so value3 comes from the first row with
        // this id and subId, while later rows only fill their slot.
        auto [it, inserted] = rows_[fresh.id].try_emplace(fresh.subId, fresh);
        AnotherTransSkillRecord& e = it->second;
        // The values are passed by position and their columns are not in ascending order, so a
        // change to the slot's field order must be repeated here. A second row with the same index
        // replaces the slot.
        e.slots[index] = AnotherTransSkillSlot{r.Int(5), r.Int(8), r.Int(10), r.Int(7), r.Int(9), r.Int(6)};
        ReadIntColumns(r, e.lists[index], 11);
    });
}

// Needs both keys; null when either the id or the subId is unknown.
const AnotherTransSkillRecord* CAnotherTransSkillContainer::Find(int32_t id, int32_t subId) const {
    const auto* subs = FindIntKeyRecord(rows_, id);
    return subs ? FindIntKeyRecord(*subs, subId) : nullptr;
}

CAnotherTransSkillContainer& CAnotherTransSkillContainer::Instance() {
    static CAnotherTransSkillContainer instance;
    return instance;
}
