/*
 * Turns the event guide, flying-castle, farm and fishing tables into records in memory and answers
 * lookups on them. The containers share one pattern: Load walks the rows of a csv text, a row
 * reader converts columns by fixed position and drops rows that fail its checks, and the lookup
 * methods then search what was kept. Load therefore has to run before a lookup can find anything.
 * Returned pointers lead into the container or to a static default record, so the caller never
 * owns them.
 */
#include "data/guide_farm_tables.h"

#include <algorithm>

#include "data/table_decl.h"

namespace {

constexpr size_t kExpansionCategoryChars = 511;
constexpr size_t kExpansionDescriptionChars = 512;
constexpr size_t kEffectTextChars = 1024;

// Bits 0..count-1 from consecutive columns, each value shifted to its bit.
uint8_t FlagColumns(const TableRow& r, int32_t first, int32_t count) {
    uint32_t flags = 0;
    // Columns holding 1,0,1,0,0 give 1 | 4 = 5. The cast to unsigned keeps the shift well defined
    // for a negative cell, and the byte result leaves room for at most eight columns.
    for (int32_t j = 0; j < count; ++j) flags |= static_cast<uint32_t>(r.Int(first + j)) << j;
    return static_cast<uint8_t>(flags);
}

// Keeps names unique in the order of their first appearance, which is the order Categories() hands
// out. The search is linear and compares exactly, so a difference in case makes a second category.
void AddCategory(std::vector<std::u16string>& categories, const std::u16string& name) {
    if (std::find(categories.begin(), categories.end(), name) == categories.end()) categories.push_back(name);
}

// The step row, or nothing when one of the nine checked fields is negative
// or the difficulty is not one of the three.
std::optional<EventStepRecord> ReadStep(const TableRow& r) {
    EventStepRecord s;
    s.id = r.Int(0);
    // An id of 0 ends the read before the other columns are touched, so blank or filler rows cost
    // nothing and never reach the map.
    if (s.id == 0) return std::nullopt;
    // The file counts category, group, step and difficulty from 1 and the record counts from 0. A
    // cell of 0 becomes -1 here and is rejected by the sign check below.
    s.category = r.Int(1) - 1;
    s.group = r.Int(2) - 1;
    s.stepNumber = r.Int(3) - 1;
    s.difficulty = r.Int(4) - 1;
    s.helpText = CutTableText(r.Text(5), 32);
    if (s.helpText == u"0") s.helpText.clear();
    s.weight = r.Int(6);
    s.value7 = r.Int(7);
    s.destinationMap = r.Int(8);
    s.targetMap = r.Int(9);
    s.targetNpcId = r.Int(10);
    for (int32_t v : {s.category, s.group, s.stepNumber, s.difficulty, s.weight, s.value7, s.destinationMap,
                      s.targetMap, s.targetNpcId}) {
        if (v < 0) return std::nullopt;
    }
    // Together with the sign check this leaves 0, 1 or 2, so the value can index a three-entry
    // array.
    if (s.difficulty > 2) return std::nullopt;
    // The coordinates are read after the checks and may be negative without losing the row.
    s.targetX = r.Int(11);
    s.targetY = r.Int(12);
    s.eventName = CutTableText(r.Text(135), 18);
    s.targetText = CutTableText(r.Text(136), 32);
    s.stepText = r.Text(137);
    return s;
}

}  // namespace

bool CEventCategoryContainer::Load(const char* text, size_t size, uint32_t codePage) {
    // The mark has to be dealt with before the layout takes the code page and the reader takes the
    // text, which is why this call comes first in the loaders that receive a code page.
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &EventCategoryRecord::index, TableLayout{"naviinfo_category.csv", 256, codePage},
                          text, size, [](const TableRow& r) {
                              // Shifted from 1-based to 0-based like EventStepRecord::category, so
                              // a step's category can be passed straight to Find.
                              return std::optional(
                                  EventCategoryRecord{r.Int(0) - 1, CutTableText(r.Text(1), 18), r.Text(2)});
                          });
}
const EventCategoryRecord* CEventCategoryContainer::Find(int32_t index) const { return FindIntKeyRecord(rows_, index); }
// The instance is built on the first call and lives until the program ends; the language makes
// that first construction safe against concurrent callers, but not later use of the rows. The
// other Instance methods work the same way.
CEventCategoryContainer& CEventCategoryContainer::Instance() {
    static CEventCategoryContainer instance;
    return instance;
}

bool CEventProgressContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    // State carried from row to row, which makes the file order significant: the rows of one
    // category, and of one group inside it, have to be adjacent for the ordinals to be right.
    int32_t previousCategory = -1, previousGroup = -1, counter = 0;
    return ReadTableRows(text, size, TableLayout{"naviinfo.csv", 256, codePage}, [&](const TableRow& r) {
        std::optional<EventStepRecord> s = ReadStep(r);
        if (!s) return;
        // A new category restarts the numbering. Setting previousGroup to -1, which no accepted
        // row can hold, makes the category's first row open a new event even if its group number
        // equals the last one of the category before.
        if (s->category != previousCategory) {
            previousGroup = -1;
            counter = 0;
        }
        // Only the first row of a run of equal groups gets an ordinal. Groups 0,0,0,2,2 in one
        // category give 0,-1,-1,1,-1, so ordinals stay dense even where group numbers have gaps.
        s->groupOrdinal = s->group == previousGroup ? -1 : counter++;
        previousCategory = s->category;
        previousGroup = s->group;
        // A repeated id replaces the earlier step, yet the replaced row has already advanced the
        // counter.
        rows_.insert_or_assign(s->id, std::move(*s));
    });
}

const EventStepRecord* CEventProgressContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

const EventStepRecord* CEventProgressContainer::FindByGroupOrdinal(int32_t category, int32_t ordinal) const {
    // The map is walked in id order, not file order. Since one row per event carries its ordinal,
    // a match is the row that opened the event; an ordinal of -1 would match a continuing row
    // instead.
    for (const auto& [id, s] : rows_) {
        if (s.category == category && s.groupOrdinal == ordinal) return &s;
    }
    return nullptr;
}

const EventStepRecord* CEventProgressContainer::FindStep(int32_t category, int32_t group, int32_t stepNumber) const {
    // Difficulty is not compared. If several rows share category, group and step number, the one
    // with the lowest id is returned.
    for (const auto& [id, s] : rows_) {
        if (s.category == category && s.group == group && s.stepNumber == stepNumber) return &s;
    }
    return nullptr;
}

CEventProgressContainer& CEventProgressContainer::Instance() {
    static CEventProgressContainer instance;
    return instance;
}

bool CExpansionContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &ExpansionRecord::id, TableLayout{"fcastle_expansion.csv", 256, codePage}, text, size,
                          [](const TableRow& r) -> std::optional<ExpansionRecord> {
                              ExpansionRecord e;
                              e.id = r.Int16(0);
                              // With id 0 never stored, a returned record whose id is 0 can only
                              // be the default one.
                              if (e.id == 0) return std::nullopt;
                              e.name = CutTableText(r.Text(1), 32);
                              e.displayNumber = r.Int(5);
                              e.categoryName = r.Text(23, kExpansionCategoryChars);
                              e.categoryNumber = r.Int(24);
                              e.description = r.Text(25, kExpansionDescriptionChars);
                              return e;
                          });
}

const ExpansionRecord* CExpansionContainer::Find(int32_t id) const {
    static const ExpansionRecord kDefault{0, u"unknown expansion", {}, 0, 0, {}};
    // The id is narrowed before the search, so the sign test below sees the 16-bit value: 65537
    // looks up 1, while 40000 becomes -25536 and gives null when no such row exists.
    const auto key = static_cast<int16_t>(id);
    if (const ExpansionRecord* row = FindIntKeyRecord(rows_, key)) return row;
    return key > 0 ? &kDefault : nullptr;
}

const ExpansionRecord* CExpansionContainer::FindByCategory(int32_t category) const {
    // Several expansions can share a category; the one with the lowest id wins.
    for (const auto& [id, e] : rows_) {
        if (e.categoryNumber == category) return &e;
    }
    return nullptr;
}

CExpansionContainer& CExpansionContainer::Instance() {
    static CExpansionContainer instance;
    return instance;
}

bool CExpansionFuncContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadRowList(rows_, TableLayout{"fcastle_expansion_func.csv", 256, codePage}, text, size,
                       [](const TableRow& r) -> std::optional<ExpansionFuncRecord> {
                           ExpansionFuncRecord f;
                           f.id = r.Int16(0);
                           if (f.id == 0) return std::nullopt;
                           f.name = CutTableText(r.Text(1), 32);
                           f.level = r.UInt8(2);
                           const std::string kind = r.Narrow(3);
                           const char* kinds[] = {"BOOTH", "FURNISH", "SHOP", "NPC"};
                           // The stored kind is the position in the list plus one, so "SHOP" at
                           // position 2 gives 3. Text that matches none leaves the 0 set by the
                           // record. Reordering the list changes the meaning of the stored
                           // numbers.
                           for (uint8_t i = 0; i < 4; ++i) {
                               if (kind == kinds[i]) f.kind = static_cast<uint8_t>(i + 1);
                           }
                           f.effectText = r.Text(32, kEffectTextChars);
                           return f;
                       });
}

const ExpansionFuncRecord& CExpansionFuncContainer::Find(int32_t id, int32_t level) const {
    static const ExpansionFuncRecord kDefault{0, u"unknown expansion", 0, 0, {}};
    // Both keys are narrowed to the widths of the stored fields, so a level of 257 is searched as
    // 1.
    const auto key = static_cast<int16_t>(id);
    const auto lvl = static_cast<uint8_t>(level);
    for (const ExpansionFuncRecord& f : rows_) {
        if (f.id == key && f.level == lvl) return f;
    }
    // The result is a reference and never null; a caller recognises a miss by the id of 0, which
    // no kept row has.
    return kDefault;
}

CExpansionFuncContainer& CExpansionFuncContainer::Instance() {
    static CExpansionFuncContainer instance;
    return instance;
}

bool CFarmContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &SeedBedRecord::bedId, TableLayout{"fcastle_seedbedinfo.csv", 256, codePage}, text,
                          size, [](const TableRow& r) -> std::optional<SeedBedRecord> {
                              SeedBedRecord b;
                              b.bedId = r.Int(0);
                              b.requiredFarmLevel = r.Int8(1);
                              b.bedGroup = r.Int(2);
                              b.emptyBedModel = r.Int(3);
                              // Bed ids, levels, groups and models must be 0 or more, which keeps
                              // -1 free as the answer for "no bed". The coordinates are read
                              // afterwards because they may be negative.
                              if (b.bedId < 0 || b.requiredFarmLevel < 0 || b.bedGroup < 0 || b.emptyBedModel < 0) {
                                  return std::nullopt;
                              }
                              b.x = r.Int(4);
                              b.z = r.Int(5);
                              return b;
                          });
}

const SeedBedRecord* CFarmContainer::Find(int32_t bedId) const { return FindIntKeyRecord(rows_, bedId); }

int32_t CFarmContainer::FindFirstBedOfGroup(int32_t group) const {
    // Keys ascend in the map, so "first" means the lowest bed id of the group, whatever the file
    // order was.
    for (const auto& [id, b] : rows_) {
        if (b.bedGroup == group) return id;
    }
    return -1;
}

CFarmContainer& CFarmContainer::Instance() {
    static CFarmContainer instance;
    return instance;
}

bool CUnitContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return ReadTableRows(text, size, TableLayout{"fcastle_unitinfo.csv", 256, codePage}, [&](const TableRow& r) {
        const int32_t id = r.Int(0);
        const int8_t value = r.Int8(1);
        // Negative values are dropped so that the -1 from GetUnitValue can only mean an absent
        // unit. A later row with the same id replaces the earlier value.
        if (id < 0 || value < 0) return;
        rows_.insert_or_assign(id, value);
    });
}

int32_t CUnitContainer::GetUnitValue(int32_t unitId) const {
    const int8_t* value = FindIntKeyRecord(rows_, unitId);
    return value ? *value : -1;
}

CUnitContainer& CUnitContainer::Instance() {
    static CUnitContainer instance;
    return instance;
}

bool CCultivateContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"fcastle_cultivate.csv"}, text, size,
                       [](const TableRow& r) -> std::optional<CultivateRecord> {
                           if (r.Int(0) < 0) return std::nullopt;
                           // Columns 2 to 6 become bits 0 to 4 of the flags.
                           return CultivateRecord{r.Int(0), r.Text(1), FlagColumns(r, 2, 5)};
                       });
}

CCultivateContainer& CCultivateContainer::Instance() {
    static CCultivateContainer instance;
    return instance;
}

bool CFarmGuideBookContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"fcastle_farm_book.csv"}, [&](const TableRow& r) {
        FarmBookRecord b;
        b.id = r.Int(0);
        // Here 0 is a valid id and only negative ones are skipped, which leaves -1 free as the
        // miss result of FindPageEntry.
        if (b.id < 0) return;
        b.category = r.Text(1);
        b.page = r.Int(2);
        b.bookValue = r.Int(3);
        for (int32_t j = 0; j < 8; ++j) {
            // Each of the eight ranks takes five columns: rank 0 reads 12 to 16 and rank 7 reads
            // 47 to 51.
            const int32_t c = 12 + 5 * j;
            b.rankItemId[j] = r.Int(c);
            b.rankValue1[j] = r.Int(c + 1);
            // The second and third values are stored as steps between neighbouring columns: cells
            // 10, 30, 60 give 10, 20, 30. The subtraction is done unsigned so that extreme cells
            // wrap instead of causing signed overflow.
            b.rankValue2[j] = static_cast<int32_t>(static_cast<uint32_t>(r.Int(c + 2)) - static_cast<uint32_t>(r.Int(c + 1)));
            b.rankValue3[j] = static_cast<int32_t>(static_cast<uint32_t>(r.Int(c + 3)) - static_cast<uint32_t>(r.Int(c + 2)));
            b.rankValue4[j] = r.Int(c + 4);
        }
        // Has to come before the push, because the move empties b.category. Rows are appended
        // without clearing, so a second Load would duplicate the entries.
        AddCategory(categories_, b.category);
        rows_.push_back(std::move(b));
    });
}

const FarmBookRecord* CFarmGuideBookContainer::FindById(int32_t id) const {
    return FindRecordInVectorById(rows_, &FarmBookRecord::id, id);
}

int32_t CFarmGuideBookContainer::FindPageEntry(const std::u16string& category, int32_t page) const {
    // The first matching row in file order decides when a page holds more than one entry.
    for (const FarmBookRecord& b : rows_) {
        if (b.category == category && b.page == page) return b.id;
    }
    return -1;
}

int32_t CFarmGuideBookContainer::CountEntries(const std::u16string& category) const {
    return static_cast<int32_t>(
        std::count_if(rows_.begin(), rows_.end(), [&](const FarmBookRecord& b) { return b.category == category; }));
}

CFarmGuideBookContainer& CFarmGuideBookContainer::Instance() {
    static CFarmGuideBookContainer instance;
    return instance;
}

bool CFishGuideBookContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"fishing_book.csv"}, [&](const TableRow& r) {
        FishBookRecord b;
        b.id = r.Int(0);
        if (b.id < 0) return;
        b.value1 = r.Int(1);
        b.category = r.Text(2);
        b.page = r.Int(3);
        b.value4 = r.Int(4);
        // Columns 5 to 10 become bits 0 to 5; column 11 is a plain number again.
        b.flags = FlagColumns(r, 5, 6);
        b.value11 = r.Int(11);
        AddCategory(categories_, b.category);
        rows_.push_back(std::move(b));
    });
}

const FishBookRecord* CFishGuideBookContainer::FindById(int32_t id) const {
    return FindRecordInVectorById(rows_, &FishBookRecord::id, id);
}

std::vector<int32_t> CFishGuideBookContainer::CollectPageIds(const std::u16string& category, int32_t page) {
    // The member buffer is reused between calls and returned as a copy, so the caller's list
    // survives the next call. Since the buffer is shared, two threads must not call this at the
    // same time.
    result_.clear();
    for (const FishBookRecord& b : rows_) {
        if (result_.size() >= kIdsPerPage) break;
        if (b.category == category && b.page == page) result_.push_back(b.id);
    }
    return result_;
}

int32_t CFishGuideBookContainer::CountPages(const std::u16string& category) const {
    int32_t highest = -1, count = 0;
    for (const FishBookRecord& b : rows_) {
        // Counts a page only when it exceeds all pages seen so far in the category. Pages 0,0,1,3
        // give 3: gaps are not counted, and a lower page that comes after a higher one is not
        // either. Negative pages never count.
        if (b.category != category || b.page <= highest) continue;
        highest = b.page;
        ++count;
    }
    return count;
}

CFishGuideBookContainer& CFishGuideBookContainer::Instance() {
    static CFishGuideBookContainer instance;
    return instance;
}

bool CFishBaitContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return ReadTableRows(text, size, TableLayout{"fishing_food.csv", 256, codePage}, [&](const TableRow& r) {
        // The set absorbs repeated ids, and negative ids are skipped.
        if (r.Int(0) >= 0) ids_.insert(r.Int(0));
    });
}

CFishBaitContainer& CFishBaitContainer::Instance() {
    static CFishBaitContainer instance;
    return instance;
}

// Load and Contains are inherited, but this is a separate object with its own set, so bait and rod
// ids do not mix. Calling Instance through the base class name yields the bait set.
CFishRodContainer& CFishRodContainer::Instance() {
    static CFishRodContainer instance;
    return instance;
}
