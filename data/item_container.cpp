/*
 * Turns item csv rows into records keyed by item id in rows_ and answers lookups, name searches
 * and classification from that one map. Load builds whole records through ReadItem, while the
 * lock, seed and rental loaders share LoadColumnFile, which patches records already in the map.
 * Those three therefore have to run after Load, because a master row read later replaces the
 * record together with the flags they added. Kind names become list indices while reading, and
 * GetItemClass and GetWeaponTypeOfKind work on these indices.
 */
#include "data/item_container.h"

#include <algorithm>
#include <string_view>

#include "core/text/text_table.h"
#include "data/table_decl.h"

namespace {

constexpr size_t kDescriptionChars = 1600;
constexpr size_t kColumnFileBudget = 64;

// The position of a name is the stored kind, and the number ranges in GetItemClass and
// GetWeaponTypeOfKind rely on it: HELM is 54, SHORT_SWORD is 93, PEACE_WEAPON is 130. Inserting or
// reordering names means revising both.
constexpr std::u16string_view kItemKinds[] = {
    u"NONE", u"POTION", u"FOOD", u"MARIONETTE", u"CSWAR_MARIO", u"TREASURE_BOX", u"CONTAINER", u"TIMBER_BOX",
    u"SEED", u"FG_SEED", u"IRIS_CARD", u"SKETCHBOOK", u"DEMIC_CHIP", u"GOLEM", u"SCROLL", u"SKILLBOOK", u"MONEY",
    u"CATALOG", u"STAMP", u"ITDGN_CREATE", u"FURNITURE", u"FREESCROLL", u"USE", u"FACECHANGE", u"EXEMOTION",
    u"FG_GARDEN_FLOOR", u"FG_STUMP_BASE", u"FG_STUMP_SAIL", u"FG_GARDEN_MODELHOUSE", u"FG_GARDEN_CUSTOMHOUSE",
    u"FG_HOUSE_ROOF", u"FG_HOUSE_WALL", u"FG_ROOM_FLOOR", u"FG_ROOM_WALL", u"FG_FLYING_SAIL", u"FF_BODY",
    u"FF_FLOOR", u"FF_CASTLE", u"FF_ROOM_FLOOR", u"FF_ROOM_WALL", u"FF_BOOTH", u"FF_ATTRACTION_UNIT", u"PETFOOD",
    u"BAIT_ANIMAL", u"BAIT_INSECT", u"BAIT_BIRD", u"BAIT_WATER_ANIMAL", u"ROBOT_GROW_ATKHIT",
    u"ROBOT_GROW_MAGSKLHIT", u"ROBOT_GROW_ATKDAM", u"ROBOT_GROW_MAGSKLDAM", u"ROBOT_GROW_CRIHIT",
    u"ROBOT_GROW_MEAL", u"ANOTHER_PIECE", u"HELM", u"ACCESORY_HEAD", u"ACCESORY_FACE", u"ACCESORY_NECK",
    u"ACCESORY_FINGER", u"ARMOR_UPPER", u"ARMOR_LOWER", u"BACKPACK", u"COAT", u"SHOES", u"SHIELD", u"ARROW",
    u"BULLET", u"SOCKS", u"OVERALLS", u"SLACKS", u"BOOTS", u"LONGBOOTS", u"FULLFACE", u"ACCESORY_FACE1",
    u"ACCESORY_FACE2", u"ONEPIECE", u"BODYSUIT", u"HALFBOOTS", u"FACEBODYSUIT", u"COSTUME", u"EQ_ALLSLOT",
    u"JOINT_SYMBOL", u"EFFECT", u"BACK_DEMON", u"PET", u"PARTNER", u"RIDE_PET", u"RIDE_PET_ROBOT",
    u"RIDE_PARTNER", u"UNION_WEAPON", u"UNION_COSTUME", u"UNION_ACTCUBE", u"UNION_FOOD", u"SHORT_SWORD",
    u"SWORD", u"RAPIER", u"CLAW", u"KNUCKLE", u"HAMMER", u"AXE", u"SPEAR", u"STAFF", u"BOW", u"GUN", u"DUALGUN",
    u"RIFLE", u"HANDBAG", u"LEFT_HANDBAG", u"BOOK", u"ROPE", u"CARD", u"THROW", u"WEDDING", u"STRINGS", u"DRUM",
    u"ETC_WEAPON", u"EXSWORD", u"EXGUN", u"PARTS_BLOW", u"PARTS_SLASH", u"PARTS_STAB", u"PARTS_LONGRANGE",
    u"SETPARTS_BLOW", u"SETPARTS_SLASH", u"SETPARTS_STAB", u"SETPARTS_LONGRANGE", u"PARTS_HEAD", u"PARTS_BODY",
    u"PARTS_LEG", u"PARTS_BACK", u"PEACE_WEAPON"};
// Catches an added or dropped name, but not two names that changed places.
static_assert(std::size(kItemKinds) == 131);

constexpr std::u16string_view kTargetTypes[] = {u"NONE", u"SELF", u"ONE", u"FAN", u"COORDINATES"};
constexpr std::u16string_view kAreaShapes[] = {u"NONE", u"ONE", u"CIRCLE", u"WALL", u"FAN"};

// Bits of the three job group masks by column offset within the group:
// twelve columns at bits 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, then four
// more columns at bits 3, 7, 11, 15.
constexpr int32_t kJobBits[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
constexpr int32_t kJobExtraBits[4] = {3, 7, 11, 15};

// Index of the name in the list; an unknown name reads as 0 ('NONE').
template <size_t N>
int32_t IndexOf(const std::u16string_view (&names)[N], const std::u16string& text) {
    const auto* it = std::find(std::begin(names), std::end(names), text);
    // The caller can't tell an unknown name from a real 'NONE' here; ItemKindOfName answers -1 for
    // that case.
    return it == std::end(names) ? 0 : static_cast<int32_t>(it - std::begin(names));
}

// The cell is shifted as a whole and not reduced to one bit, so it has to hold 0 or 1: a 2 with
// bit 3 would set bit 4.
uint32_t OrAt(const TableRow& r, int32_t column, int32_t bit) {
    return static_cast<uint32_t>(r.Int(column)) << bit;
}

// Builds 16 bits from two separate column runs, each bit set from one column. With first 103 and
// firstExtra 139, column 106 gives bit 4, column 139 gives bit 3 and column 142 gives bit 15.
uint32_t JobGroupMask(const TableRow& r, int32_t first, int32_t firstExtra) {
    uint32_t mask = 0;
    for (int32_t i = 0; i < 12; ++i) mask |= OrAt(r, first + i, kJobBits[i]);
    for (int32_t i = 0; i < 4; ++i) mask |= OrAt(r, firstExtra + i, kJobExtraBits[i]);
    return mask;
}

bool ShopIconMarksEnabled() {
    const std::u16string& text = LookupTextF("LOCAL_SYSTEM_CHGSHOPITEMICON_ENABLE");
    return !text.empty() && text[0] == u'1';
}

// Columns are addressed by their number from 0, and the record's fields stand in a different
// order. Columns 4, 12, 13, 156 to 159 and 176 are not read.
ItemMasterRecord ReadItem(const TableRow& r, bool shopMarks) {
    ItemMasterRecord m;
    m.id = r.Int(0);
    m.modelNo = r.Int(1);
    m.pictureNo = r.Int(2);
    m.name = r.Text(3);
    // The cut counts UTF-16 units. FindByName and SearchByName see the shortened name, so a text
    // longer than the limit can't match.
    if (m.name.size() > ItemMasterRecord::kNameChars) m.name.resize(ItemMasterRecord::kNameChars);
    m.kind = static_cast<int16_t>(IndexOf(kItemKinds, r.Text(5)));
    m.price = r.Int(6);
    m.weight = r.Int16(7);
    m.volume = r.Int16(8);
    m.value9 = r.Int16(9);
    m.carryWeight = r.Int16(10);
    m.repairItemId = r.Int(11);
    // The bits follow ItemFlag, not the column order: column 17 gives bit 2 and column 16 gives
    // bit 3. Bits 6 to 9 are left for the lock, seed and rental files.
    m.itemFlags = OrAt(r, 14, 0) | OrAt(r, 15, 1) | OrAt(r, 17, 2) | OrAt(r, 16, 3) | OrAt(r, 18, 4) | OrAt(r, 19, 5);
    m.previewColour = r.UInt8(20);
    m.maxDurability = r.Int16(21);
    m.jointJobNo = r.Int16(22);
    m.value23 = r.Int16(23);
    m.value24 = r.UInt8(24);
    m.value25 = r.Int(25);
    m.useEffectNo = r.Int16(26);
    m.value27 = r.Int16(27);
    m.useSkillNo = r.Int16(28);
    m.passiveSkillNo = r.Int16(29);
    m.skillNo3 = r.Int16(30);
    m.skillNo4 = r.Int16(31);
    m.targetType = static_cast<uint8_t>(IndexOf(kTargetTypes, r.Text(32)));
    m.areaShape = static_cast<uint8_t>(IndexOf(kAreaShapes, r.Text(33)));
    m.range = r.Int8(34);
    m.value35 = r.UInt8(35);
    m.value36 = r.UInt8(36);
    ReadIntColumns(r, m.value37, 37);
    ReadIntColumns(r, m.rise, 40);
    ReadIntColumns(r, m.baseStatus, 46);
    // The status columns are not contiguous in the array: 54 to 58 fill slots 0 to 4, 59 fills
    // slot 6, and 60 to 69 fill slots 8 to 17. Slots 5, 7 and 18 to 20 stay 0.
    for (int32_t i = 0; i < 5; ++i) m.status[i] = r.Int16(54 + i);
    m.status[6] = r.Int16(59);
    for (int32_t i = 0; i < 10; ++i) m.status[8 + i] = r.Int16(60 + i);
    for (int32_t i = 0; i < 7; ++i) m.elementAttr[i] = r.Int8(70 + i);
    ReadIntColumns(r, m.statusChange, 77);
    for (int32_t i = 0; i < 4; ++i) m.raceMask |= OrAt(r, 86 + i, i);
    m.sexMask = OrAt(r, 90, 0) | OrAt(r, 91, 1);
    m.equipLevel = r.Int8(92);
    m.talewindKind = r.Int(93);
    ReadIntColumns(r, m.equipParam, 94);
    // Column 151 belongs here although it lies after the job groups, which take 103 to 138 in runs
    // of twelve and 139 to 150 in runs of four.
    m.jobMask0 = OrAt(r, 102, 0) | OrAt(r, 151, 1);
    m.jobMask1 = JobGroupMask(r, 103, 139);
    m.jobMask2 = JobGroupMask(r, 115, 143);
    m.jobMask3 = JobGroupMask(r, 127, 147);
    for (int32_t i = 0; i < 4; ++i) m.assignMask |= OrAt(r, 152 + i, i);
    for (int32_t i = 0; i < 7; ++i) {
        // Unlike OrAt, this tests for non-zero, so a 5 in column 163 sets just bit 3.
        if (r.Int(160 + i) != 0) m.flags2 |= 1u << i;
    }
    m.value167 = r.Int(167);
    m.partnerNo = r.Int(168);
    ReadIntColumns(r, m.displayNo, 169);
    m.description = r.Text(175, kDescriptionChars);
    m.shopIconMark = shopMarks ? r.Int(177) : 0;
    m.nameSearchable = r.Int(178);
    m.recyclePoint = r.Int(179);
    return m;
}

bool InKinds(int32_t kind, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

const ItemMasterRecord& CItemContainer::DefaultRecord() {
    // Built on the first call and shared afterwards. Its id stays 0, so a caller of Find can't
    // read the requested id back from it.
    static const ItemMasterRecord kDefault = [] {
        ItemMasterRecord m;
        m.pictureNo = kUnknownPicture;
        m.name = u"unknown item";
        return m;
    }();
    return kDefault;
}

bool CItemContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    // Looked up once per call, so a whole file is read under one setting; a changed text takes
    // effect with the next Load.
    const bool shopMarks = ShopIconMarksEnabled();
    return LoadKeyedTable(rows_, &ItemMasterRecord::id, TableLayout{"item.csv", 256, codePage}, text, size,
                          [&](const TableRow& r) -> std::optional<ItemMasterRecord> {
                              if (r.Int(0) == 0) return std::nullopt;
                              return ReadItem(r, shopMarks);
                          });
}

// Applies change to the record of each row's id, directly in rows_. The answer of change matters
// just for an id without a record: false keeps it from being added.
template <typename Change>
bool CItemContainer::LoadColumnFile(const char* file, const char* text, size_t size, Change change) {
    return ReadTableRows(text, size, TableLayout{file, kColumnFileBudget}, [&](const TableRow& r) {
        const int32_t id = r.Int(0);
        auto it = rows_.find(id);
        if (it == rows_.end()) {
            // Find answers null for an absent id of 0 or less, so no record is made for one.
            if (id <= 0) return;
            // A copy of the default row, so that one stray row never changes
            // what every unknown item shows.
            ItemMasterRecord copy = DefaultRecord();
            // The change runs on the copy before anything is stored; a rental row with 0 in column
            // 1 thus leaves no entry for an unknown id.
            if (!change(r, copy)) return;
            rows_.emplace(id, std::move(copy));
            return;
        }
        change(r, it->second);
    });
}

// A listed item is locked by being in the file; column 2 adds the fusion flag when it is exactly
// 1. Flags 0x4 become 0x44, or 0x244 with that column set.
bool CItemContainer::LoadLockFlags(const char* text, size_t size) {
    return LoadColumnFile("item_setlockflag.csv", text, size, [](const TableRow& r, ItemMasterRecord& m) {
        m.itemFlags |= kItemFlagLocked;
        if (r.Int(2) == 1) m.itemFlags |= kItemFlagFusionTrade;
        return true;
    });
}

bool CItemContainer::LoadSeedInfo(const char* text, size_t size) {
    return LoadColumnFile("fcastle_seed.csv", text, size, [](const TableRow& r, ItemMasterRecord& m) {
        m.itemFlags |= kItemFlagSeed;
        ReadIntColumns(r, m.seedModelNo, 2);
        m.seedGrowth = r.Int(7);
        return true;
    });
}

bool CItemContainer::LoadRentalFlags(const char* text, size_t size) {
    return LoadColumnFile("item_rental.csv", text, size, [](const TableRow& r, ItemMasterRecord& m) {
        // A 0 skips the row; it does not clear a rental flag set earlier.
        if (r.Int(1) == 0) return false;
        m.itemFlags |= kItemFlagRental;
        return true;
    });
}

const ItemMasterRecord* CItemContainer::Find(int32_t id) const {
    if (const ItemMasterRecord* row = FindIntKeyRecord(rows_, id)) return row;
    return id > 0 ? &DefaultRecord() : nullptr;
}

// Walks the whole table, and unlike Find answers null on a miss instead of the default row.
const ItemMasterRecord* CItemContainer::FindByName(const std::u16string& name) const {
    for (const auto& [id, row] : rows_) {
        if (EqualsIgnoringAsciiCase(row.name, name)) return &row;
    }
    return nullptr;
}

// The matches are read through SearchResult, whose list each call overwrites. The comparison is
// case-sensitive, unlike FindByName, and an empty text matches every item that passes the
// searchable test.
int32_t CItemContainer::SearchByName(const std::u16string& text, bool all) {
    searchResult_.clear();
    for (const auto& [id, row] : rows_) {
        if ((all || row.nameSearchable != 0) && row.name.find(text) != std::u16string::npos) searchResult_.push_back(id);
    }
    return 0;
}

int32_t CItemContainer::GetItemClass(int32_t id) const {
    const ItemMasterRecord* m = Find(id);
    // Reached for an absent id of 0 or less. An absent positive id gets the default row with kind
    // 0 and ends up as 4.
    if (m == nullptr) return 0;
    const int32_t k = m->kind;
    // ARROW (65) and BULLET (66) count as weapons, which is why the armour test below has a gap
    // between 64 and 67. The long range runs from SHORT_SWORD to SETPARTS_LONGRANGE.
    if (k == 65 || k == 66 || (k >= 93 && k <= 125) || k == 130) return 1;
    if ((k >= 54 && k <= 64) || (k >= 67 && k <= 83) || (k >= 126 && k <= 129)) return 2;
    // The listed kinds run from POTION to EXEMOTION, and the range from PETFOOD (42) to
    // ROBOT_GROW_MEAL (52).
    if (InKinds(k, {1, 2, 8, 9, 18, 22, 23, 24}) || (k >= 42 && k <= 52)) return 3;
    return 4;
}

CItemContainer& CItemContainer::Instance() {
    static CItemContainer instance;
    return instance;
}

// SHORT_SWORD (93) gives 1 and ETC_WEAPON (115) gives 23; EXSWORD and EXGUN leave this sequence.
// The kind is not checked, so one below 93 gives 0 or less.
int32_t GetWeaponTypeOfKind(int32_t kind) {
    if (kind == 117) return 34;
    if (kind == 116) return 33;
    return kind - 92;
}

int32_t ItemKindOfName(const std::u16string& name) {
    const auto* it = std::find(std::begin(kItemKinds), std::end(kItemKinds), name);
    return it == std::end(kItemKinds) ? -1 : static_cast<int32_t>(it - std::begin(kItemKinds));
}
