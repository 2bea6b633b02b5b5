/*
 * Loads the story field captures, their walls and the story unit tables, and answers lookups on
 * them. One capture row can feed three maps: group names by kind, pairs by pair key and captures
 * by id. Pairs hold only ids, so a pair's record is fetched through the capture map. The loaders
 * add to what their container already holds, and lookups give null for an absent key.
 */
#include "data/story_tables.h"

#include <algorithm>
#include <string_view>

#include "data/table_decl.h"

namespace {

constexpr int32_t kPairedKind = 2;
constexpr size_t kStoryLongTextChars = 512;
constexpr int32_t kBigIdFrom = 1000000;
constexpr int32_t kCombinationColumns = 50;

// The position in this list is the stored race number, from NONE as 0 to MACHINE as 10. Reordering
// the names or inserting one in between would change the numbers that combinations hold.
constexpr std::u16string_view kRaceNames[] = {u"NONE",   u"ANIMAL",         u"HUMAN",   u"INSECT",
                                              u"PLANT",  u"MAGIC_CREATURE", u"ELEMENT", u"BIRD",
                                              u"WATER_ANIMAL", u"UNDEAD",   u"MACHINE"};

StoryCaptureRecord ReadStoryCapture(const TableRow& r) {
    StoryCaptureRecord c;
    c.id = r.Int(0);
    c.kind = r.Int(1);
    c.group = r.Int(2);
    c.name = r.Text(3);
    c.text4 = r.Text(4);
    c.text5 = r.Text(5);
    c.value6 = r.Int(6);
    c.text7 = r.Text(7);
    c.value8 = r.Int(8);
    c.text9 = r.Text(9);
    c.value10 = r.Int(10);
    c.value11 = r.Int(11);
    ReadIntColumns(r, c.values12, 12);
    // listA and listB alternate, A on the even columns from 18 and B on the odd ones from 19.
    // listD with listE and listF with listG are laid out the same way.
    ReadIntColumns(r, c.listA, 18, 2);
    ReadIntColumns(r, c.listB, 19, 2);
    c.value24 = r.Int(24);
    // Each slot is a value with its text beside it: k = 0 uses columns 25 and 26, k = 7 uses 39
    // and 40.
    for (int32_t k = 0; k < 8; ++k) {
        c.slotValues[k] = r.Int(25 + 2 * k);
        c.slotTexts[k] = r.Text(26 + 2 * k);
    }
    ReadIntColumns(r, c.listC, 41);
    ReadIntColumns(r, c.listD, 44, 2);
    ReadIntColumns(r, c.listE, 45, 2);
    ReadIntColumns(r, c.listF, 60, 2);
    ReadIntColumns(r, c.listG, 61, 2);
    c.value74 = r.Int(74);
    c.text75 = r.Text(75, kStoryLongTextChars);
    c.pairKey = r.Int(76);
    // The side indexes the two ids of a pair, so it is forced into range: 5 becomes 1 and -3
    // becomes 0.
    c.pairSide = std::clamp(r.Int(77), 0, 1);
    return c;
}

std::optional<StoryUnitBase> ReadBase(const TableRow& r) {
    StoryUnitBase b;
    b.id = r.Int(0);
    // The row repeats a, b, c, d three times: k = 1 reads columns 5 to 8, k = 2 columns 9 to 12.
    for (int32_t k = 0; k < 3; ++k) {
        b.a[k] = r.Int(1 + 4 * k);
        b.b[k] = r.Int(2 + 4 * k);
        b.c[k] = r.Int(3 + 4 * k);
        b.d[k] = r.Int(4 + 4 * k);
    }
    return b;
}

// Sorts each column by its content. A text equal to a race name, case included, stores that name's
// position, so BIRD gives 7. Other text is read as a number: below 1 it is dropped, 999999 goes to
// smallIds and 1000000 to bigIds.
StoryUnitCombination ReadCombination(const TableRow& r) {
    StoryUnitCombination c;
    c.id = r.Int(0);
    for (int32_t k = 1; k <= kCombinationColumns; ++k) {
        const std::u16string text = r.Text(k);
        const auto* race = std::find(std::begin(kRaceNames), std::end(kRaceNames), text);
        if (race != std::end(kRaceNames)) {
            c.races.insert(static_cast<int32_t>(race - std::begin(kRaceNames)));
            continue;
        }
        const int32_t n = TableAtoiWide(text);
        if (n < 1) continue;
        (n >= kBigIdFrom ? c.bigIds : c.smallIds).insert(n);
    }
    return c;
}

StoryUnitEffectOne ReadEffectOne(const TableRow& r) {
    StoryUnitEffectOne e;
    e.id = r.Int(0);
    e.subId = r.Int(1);
    e.value2 = r.Int(2);
    e.text = r.Text(3);
    e.value4 = r.Int(4);
    ReadIntColumns(r, e.first, 5, 2);
    ReadIntColumns(r, e.second, 6, 2);
    // Columns 15 to 17 become bits 0 to 2: values 1, 0 and 4 set bits 0 and 2, which adds up to 5.
    for (int32_t bit = 0; bit < 3; ++bit) {
        if (r.Int(15 + bit) > 0) e.flags |= 1u << bit;
    }
    return e;
}

}  // namespace

bool CStoryFieldContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"storyfield_capture.csv"}, [&](const TableRow& r) {
        // Id 0 is turned away before any map is touched, so such a row leaves neither a name nor a
        // pair.
        if (r.Int(0) == 0) return;
        StoryCaptureRecord c = ReadStoryCapture(r);
        // The last row of a kind and group decides the group's name.
        names_[c.kind].insert_or_assign(c.group, StoryGroupName{c.group, c.name});
        // The two halves of a pair come as separate rows, and each fills its own slot: id 101 on
        // side 0 and id 102 on side 1, both with key 7, give pair 7 the ids 101 and 102.
        if (c.kind == kPairedKind && c.pairKey > 0) {
            StoryCapturePair& p = pairs_[c.pairKey];
            p.pairKey = c.pairKey;
            p.group = c.group;
            p.ids[c.pairSide] = c.id;
        }
        // Comes last because the move empties the record that the steps above still read.
        captures_.insert_or_assign(c.id, std::move(c));
    });
}

CStoryFieldContainer::List CStoryFieldContainer::CollectGroup(int32_t kind, int32_t group) const {
    List list;
    int32_t next = 0;
    for (const auto& [id, c] : captures_) {
        if (c.kind != kind) continue;
        // A negative group of the same kind ends the scan unless it is the group asked for. With
        // ids 10, 11 and 12 in groups 3, -1 and 3, met in that order, asking for 3 yields only id
        // 10.
        if (c.group < 0 && c.group != group) break;
        if (c.group == group) list.emplace(next++, c);
    }
    return list;
}

const StoryGroupName* CStoryFieldContainer::FindGroupName(int32_t kind, int32_t group) const {
    const auto* groups = FindIntKeyRecord(names_, kind);
    return groups ? FindIntKeyRecord(*groups, group) : nullptr;
}

int32_t CStoryFieldContainer::FirstGroupOfKind(int32_t kind) const {
    const auto* groups = FindIntKeyRecord(names_, kind);
    return groups != nullptr && !groups->empty() ? groups->begin()->first : -1;
}

std::vector<int32_t> CStoryFieldContainer::GroupsOfKind(int32_t kind) const {
    std::vector<int32_t> groups;
    if (const auto* names = FindIntKeyRecord(names_, kind)) {
        for (const auto& [group, name] : *names) groups.push_back(group);
    }
    return groups;
}

const StoryCapturePair* CStoryFieldContainer::FindPair(int32_t pairKey) const {
    return FindIntKeyRecord(pairs_, pairKey);
}

// Null for an unknown pair, for an index other than 0 or 1, and for an id with no stored capture.
const StoryCaptureRecord* CStoryFieldContainer::GetPairRecord(int32_t pairKey, int32_t index) const {
    const StoryCapturePair* p = FindPair(pairKey);
    if (p == nullptr || index < 0 || index > 1) return nullptr;
    return FindIntKeyRecord(captures_, p->ids[index]);
}

CStoryFieldContainer::PairList CStoryFieldContainer::CollectPairsOfGroup(int32_t group) const {
    PairList list;
    int32_t next = 0;
    for (const auto& [key, p] : pairs_) {
        if (p.group == group) list.emplace(next++, p);
    }
    return list;
}

const StoryCaptureRecord* CStoryFieldContainer::Find(int32_t id) const { return FindIntKeyRecord(captures_, id); }

CStoryFieldContainer& CStoryFieldContainer::Instance() {
    static CStoryFieldContainer instance;
    return instance;
}

CStoryFieldCastInfoContainer& CStoryFieldCastInfoContainer::Instance() {
    static CStoryFieldCastInfoContainer instance;
    return instance;
}

CStoryFieldTalkContainer& CStoryFieldTalkContainer::Instance() {
    static CStoryFieldTalkContainer instance;
    return instance;
}

bool CStoryFieldWallContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"storyfield_map_wall.csv"}, [&](const TableRow& r) {
        const int32_t x1 = r.Int(1), y1 = r.Int(2), x2 = r.Int(3), y2 = r.Int(4);
        StoryWall& wall = rows_[r.Int(0)];
        wall.wallId = r.Int(0);
        // The two corners may come in either order: (10, 5) and (2, 8) are stored as minimum (2,
        // 5) and maximum (10, 8). Rows with the same wall id add further rectangles to one wall.
        wall.rects.push_back(StoryWallRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), r.Int(5)});
    });
}

const StoryWall* CStoryFieldWallContainer::Find(int32_t wallId) const { return FindIntKeyRecord(rows_, wallId); }

CStoryFieldWallContainer& CStoryFieldWallContainer::Instance() {
    static CStoryFieldWallContainer instance;
    return instance;
}

bool CStoryUnitContainer::LoadBase(const char* text, size_t size) {
    return LoadKeyedTable(base_, &StoryUnitBase::id, TableLayout{"unit_base.csv"}, text, size, ReadBase);
}

bool CStoryUnitContainer::LoadEffect(const char* text, size_t size) {
    return LoadKeyedTable(effects_, &StoryUnitEffect::id, TableLayout{"unit_effect.csv"}, text, size,
                          [](const TableRow& r) {
                              StoryUnitEffect e;
                              e.id = r.Int(0);
                              e.name = r.Text(1);
                              ReadIntColumns(r, e.values, 2);
                              return std::optional(std::move(e));
                          });
}

bool CStoryUnitContainer::LoadCombination(const char* text, size_t size) {
    return LoadKeyedTable(combinations_, &StoryUnitCombination::id, TableLayout{"unit_effect_combination.csv"}, text,
                          size, [](const TableRow& r) { return std::optional(ReadCombination(r)); });
}

// Column 0 is both the key and values[0], so the id stays in the record. A repeated id replaces
// the earlier row.
bool CStoryUnitContainer::LoadCondition(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"unit_effect_condition.csv"}, [&](const TableRow& r) {
        StoryUnitCondition c;
        ReadIntColumns(r, c.values, 0);
        conditions_.insert_or_assign(c.values[0], c);
    });
}

bool CStoryUnitContainer::LoadEffectOne(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"unit_effect_one.csv"}, [&](const TableRow& r) {
        StoryUnitEffectOne e = ReadEffectOne(r);
        // Rows that share an id are kept apart by sub id, and only a repeat of both replaces a
        // record.
        effectOne_[e.id].insert_or_assign(e.subId, std::move(e));
    });
}

const StoryUnitEffectOne* CStoryUnitContainer::Find(int32_t id, int32_t subId) const {
    const auto* subs = FindIntKeyRecord(effectOne_, id);
    return subs ? FindIntKeyRecord(*subs, subId) : nullptr;
}

const StoryUnitCondition* CStoryUnitContainer::FindCondition(int32_t id) const {
    return FindIntKeyRecord(conditions_, id);
}
const StoryUnitBase* CStoryUnitContainer::FindBase(int32_t id) const { return FindIntKeyRecord(base_, id); }
const StoryUnitEffect* CStoryUnitContainer::FindEffect(int32_t id) const { return FindIntKeyRecord(effects_, id); }
const StoryUnitCombination* CStoryUnitContainer::FindCombination(int32_t id) const {
    return FindIntKeyRecord(combinations_, id);
}

CStoryUnitContainer& CStoryUnitContainer::Instance() {
    static CStoryUnitContainer instance;
    return instance;
}
