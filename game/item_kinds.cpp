/*
 * Classifies items by the kind number of their table entry, giving text keys, category keys,
 * equipment locations, weapon types and possession places. Functions that take an item id go
 * through FindKnownItem, which turns the table's fallback row into null, and ItemKindOf turns null
 * into -1, a kind that no range matches. The location tables are scanned on each call, while the
 * two key arrays are built once on first use and hand out pointers into their strings. The tables
 * are independent of each other, so a new kind has to be entered in each one that concerns it.
 */
#include "game/item_kinds.h"

#include <cstdio>

#include "services/util/item_record.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/item_container.h"

namespace {

// Indexed by kind, so the order is the mapping: entry 54 is HELM and entry 130 is PEACE_WEAPON.
// Too few names would still compile and leave null pointers, which ItemKindTextKey would then
// append to a string. Kinds 8 and 9 share a name and so a text, as do 27 and 34.
constexpr const char* kKindNames[kItemKindLast + 1] = {
    "NONE", "POTION", "FOOD", "MARIONETTE", "CSWAR_MARIO", "TREASURE_BOX", "CONTAINER", "TIMBER_BOX", "SEED", "SEED",
    "IRIS_CARD", "SKETCHBOOK", "DEMCUSTOMIZE_CHIP", "GOLEM", "SCROLL", "SKILLBOOK", "MONEY", "CATALOG", "STAMP",
    "ITDGN_CREATE", "FURNITURE", "FREESCROLL", "USE", "FACECHANGE", "EXEMOTION", "FG_GARDEN_FLOOR", "FG_STUMP_BASE",
    "FG_STUMP_SAIL", "FG_GARDEN_MODELHOUSE", "FG_GARDEN_CUSTOMHOUSE", "FG_HOUSE_ROOF", "FG_HOUSE_WALL",
    "FG_ROOM_FLOOR", "FG_ROOM_WALL", "FG_STUMP_SAIL", "FF_BODY", "FF_FLOOR", "FF_CASTLE", "FF_ROOM_FLOOR",
    "FF_ROOM_WALL", "FF_BOOTH", "FF_ATTRACTION_UNIT", "PETFOOD", "BAIT_ANIMAL", "BAIT_INSECT", "BAIT_BIRD",
    "BAIT_WATER_ANIMAL", "ROBOT_GROW_ATKHIT", "ROBOT_GROW_MAGSKLHIT", "ROBOT_GROW_ATKDAM", "ROBOT_GROW_MAGSKLDAM",
    "ROBOT_GROW_CRIHIT", "ROBOT_GROW_MEAL", "ANOTHER_PIECE", "HELM", "ACCESORY_HEAD", "ACCESORY_FACE",
    "ACCESORY_NECK", "ACCESORY_FINGER", "ARMOR_UPPER", "ARMOR_LOWER", "BACKPACK", "COAT", "SHOES", "SHIELD",
    "ARROW", "BULLET", "SOCKS", "OVERALLS", "SLACKS", "BOOTS", "LONGBOOTS", "FULLFACE", "ACCESORY_FACE1",
    "ACCESORY_FACE2", "ONEPIECE", "BODYSUIT", "HALFBOOTS", "FACEBODYSUIT", "COSTUME", "EQ_ALLSLOT", "JOINT_SYMBOL",
    "EFFECT", "BACK_DEMON", "PET", "PARTNER", "RIDE_PET", "RIDE_PET_ROBOT", "RIDE_PARTNER", "UNION_WEAPON",
    "UNION_COSTUME", "UNION_ACTCUBE", "UNION_FOOD", "SHORT_SWORD", "SWORD", "RAPIER", "CLAW", "KNUCKLE", "HAMMER",
    "AXE", "SPEAR", "STAFF", "BOW", "GUN", "DUALGUN", "RIFLE", "HANDBAG", "LEFT_HANDBAG", "BOOK", "ROPE", "CARD",
    "THROW", "WEDDING", "STRINGS", "DRUM", "ETC_WEAPON", "EXSWORD", "EXGUN", "PEACE_BLOW", "PEACE_SLASH",
    "PEACE_STAB", "PEACE_LONGRANGE", "PEACE_SETFORM_BLOW", "PEACE_SETFORM_SLASH", "PEACE_SETFORM_STAB",
    "PEACE_SETFORM_LONGRANGE", "PEACE_HEAD", "PEACE_BODY", "PEACE_LEG", "PEACE_BACK", "PEACE_WEAPON",
};

// Both ends are inclusive; value is the part of the key after GAME_ITEM_BALLOON_.
struct KindRange {
    int16_t first, last;
    const char* value;
};

// Category keys by kind range; kinds not listed (17, 130) have none.
constexpr KindRange kBalloonKeys[] = {
    {0, 0, "NONE"}, {11, 11, "NONE"}, {21, 21, "NONE"}, {1, 1, "POTION"}, {2, 2, "FOOD"}, {3, 4, "MARIO"},
    {13, 13, "MARIO"}, {5, 7, "BOX"}, {8, 9, "SEED"}, {10, 10, "IRIS_CARD"}, {12, 12, "DEM_CHIP"},
    {14, 14, "SCROLL"}, {15, 15, "BOOK"}, {108, 108, "BOOK"}, {16, 16, "MONEY"}, {18, 18, "STAMP"},
    {19, 19, "ITDGN_CREATE"}, {20, 20, "FURNITURE"}, {22, 22, "USE"}, {23, 23, "FACECHANGE"}, {24, 24, "EXEMOTION"},
    {25, 34, "BASEBUILD"}, {35, 41, "FF_BASEBUILD"}, {42, 46, "PETFOOD"}, {47, 52, "ROBOT_GROW"},
    {53, 53, "ANOTHER_PIECE"}, {54, 54, "HELM"}, {72, 72, "HELM"}, {55, 58, "ACCESORY"}, {73, 74, "ACCESORY"},
    {59, 60, "ARMOR"}, {68, 69, "ARMOR"}, {75, 76, "ARMOR"}, {78, 79, "ARMOR"}, {61, 61, "BACKPACK"},
    {62, 62, "COAT"}, {63, 63, "BOOTS"}, {70, 71, "BOOTS"}, {77, 77, "BOOTS"}, {64, 64, "SHIELD"},
    {65, 65, "ARROW"}, {66, 66, "BULLET"}, {67, 67, "SOCKS"}, {80, 80, "ETC"}, {112, 112, "ETC"}, {115, 115, "ETC"},
    {81, 81, "JOINT_SYMBOL"}, {82, 82, "EFFECT"}, {83, 83, "BACK_DEMON"}, {84, 84, "PET"}, {85, 85, "PARTNER"},
    {86, 86, "RIDE_PET"}, {87, 87, "RIDE_PET_ROBOT"}, {88, 88, "RIDE_PARTNER"}, {89, 89, "UNION_WEAPON"},
    {90, 90, "UNION_COSTUME"}, {91, 91, "UNION_ACTCUBE"}, {92, 92, "UNION_FOOD"}, {93, 93, "SHORT_SWORD"},
    {94, 95, "SWORD"}, {96, 96, "CLAW"}, {97, 97, "KNUCKLE"}, {98, 98, "HAMMER"}, {99, 99, "AXE"},
    {100, 100, "SPEAR"}, {101, 101, "STAFF"}, {102, 102, "BOW"}, {103, 105, "GUN"}, {106, 107, "HANDBAG"},
    {109, 109, "ROPE"}, {110, 110, "CARD"}, {111, 111, "THROW"}, {113, 114, "INSTRUMENT"}, {116, 116, "EXSWORD"},
    {117, 117, "EXGUN"}, {118, 129, "DEM_PARTS"},
};

// An inclusive kind range with a number whose meaning depends on the table: a location code in
// kEquipLocations, a place 0..3 in kPossessionPlaces.
struct KindLocation {
    int16_t first, last;
    int8_t location;
};

// The ranges do not overlap, so their order does not affect the result. Kinds 102 and 107 go to 15
// while their neighbours go to 14, which is why the weapon range is split around them.
constexpr KindLocation kEquipLocations[] = {
    {54, 55, 6}, {72, 72, 6}, {126, 126, 6}, {56, 56, 8}, {73, 74, 8}, {57, 57, 10}, {81, 81, 10},
    {59, 59, 11}, {62, 62, 11}, {68, 68, 11}, {75, 76, 11}, {78, 80, 11}, {127, 127, 11}, {60, 60, 12},
    {69, 69, 12}, {128, 128, 12}, {61, 61, 13}, {83, 83, 13}, {129, 129, 13}, {65, 66, 14}, {93, 101, 14},
    {103, 106, 14}, {108, 125, 14}, {130, 130, 14}, {58, 58, 15}, {64, 64, 15}, {102, 102, 15}, {107, 107, 15},
    {63, 63, 16}, {70, 71, 16}, {77, 77, 16}, {67, 67, 17}, {84, 88, 18}, {82, 82, 19},
};

// Not a copy of the equipment table: kind 65 is place 0 and kind 66 is place 1, although both are
// equipped at 14, and kinds 62 and 80 have an equipment location but no place here.
constexpr KindLocation kPossessionPlaces[] = {
    {65, 65, 0}, {93, 101, 0}, {103, 106, 0}, {108, 117, 0}, {58, 58, 1}, {64, 64, 1}, {66, 66, 1},
    {102, 102, 1}, {107, 107, 1}, {57, 57, 2}, {81, 81, 2}, {59, 59, 3}, {68, 68, 3}, {75, 76, 3}, {78, 79, 3},
};

void LogUnknownKind(const char* line) { WriteClientLog(std::u16string(line, line + std::char_traits<char>::length(line)).c_str(), 1, 0); }

std::u16string KeyText(const char* key) { return LookupTextF("%s", key); }

int32_t KindOfId(int32_t itemId) { return ItemKindOf(FindKnownItem(itemId)); }

}  // namespace

int32_t ItemKindOf(const ItemMasterRecord* entry) { return entry ? entry->kind : -1; }

const ItemMasterRecord* FindKnownItem(int32_t itemId) {
    const ItemMasterRecord* entry = CItemContainer::Instance().Find(itemId);
    // The container can answer with its shared default row, which is recognised by address and not
    // by content.
    return entry == &CItemContainer::DefaultRecord() ? nullptr : entry;
}

const char* ItemKindTextKey(int32_t kind) {
    if (kind < 0 || kind > kItemKindLast) return nullptr;
    // Static storage keeps the strings alive after the call, so callers may hold the returned
    // pointer.
    static std::array<std::string, kItemKindLast + 1> keys = [] {
        std::array<std::string, kItemKindLast + 1> k;
        for (size_t i = 0; i < k.size(); ++i) k[i] = std::string("GAME_ITEM_KIND_") + kKindNames[i];
        return k;
    }();
    return keys[static_cast<size_t>(kind)].c_str();
}

std::u16string GetItemKindText(int32_t kind) {
    const char* key = ItemKindTextKey(kind);
    if (!key) {
        LogUnknownKind("ERR : unKnown item kind name ");
        return {};
    }
    return KeyText(key);
}

const char* BalloonTextKey(const ItemMasterRecord* entry) {
    static constexpr const char* kNull = "GAME_ITEM_BALLOON_NULL";
    if (!entry) return kNull;
    static std::array<std::string, kItemKindLast + 1> keys = [] {
        std::array<std::string, kItemKindLast + 1> k;
        for (const KindRange& r : kBalloonKeys) {
            for (int32_t kind = r.first; kind <= r.last; ++kind) k[kind] = std::string("GAME_ITEM_BALLOON_") + r.value;
        }
        return k;
    }();
    const int32_t kind = entry->kind;
    // Kinds 17 and 130 lie inside the array but were left empty by the fill, so they take the
    // logged path too. A null entry has already returned without a log line.
    if (kind < 0 || kind > kItemKindLast || keys[static_cast<size_t>(kind)].empty()) {
        LogUnknownKind("ERR : unKnown item kind");
        return kNull;
    }
    return keys[static_cast<size_t>(kind)].c_str();
}

std::u16string GetBalloonText(const ItemMasterRecord* entry) { return KeyText(BalloonTextKey(entry)); }

std::u16string GetBreakText(int32_t itemId) {
    return KeyText(IsPetKind(KindOfId(itemId)) ? "GAME_ITEM_BREAKPET" : "GAME_ITEM_BREAK");
}

// The pet test uses the record's own ItemId, while the table name comes from the itemId argument,
// so the record may be null. An unknown id gives an empty name.
std::u16string GetItemName(int32_t itemId, const ItemRecord* record) {
    if (record && IsPetKind(ItemKindOf(FindKnownItem(static_cast<int32_t>(record->ItemId)))) &&
        record->CustomName[0] != u'\0') {
        return record->CustomName;
    }
    const ItemMasterRecord* entry = FindKnownItem(itemId);
    return entry ? entry->name : std::u16string();
}

// Group 1 is narrower than IsWeaponKind joined with 118..125: kinds 107, 110 and 111 fall through
// to 0, so those ranges cannot be merged into one.
int32_t GetKindGroupCode(int32_t kind) {
    if (kind == 57 || kind == 81) return 4;
    if (kind == 59 || kind == 68 || kind == 75 || kind == 76 || kind == 78 || kind == 79) return 2;
    if ((kind >= 93 && kind <= 106) || kind == 108 || kind == 109 || (kind >= 112 && kind <= 125)) return 1;
    return 0;
}

// The gap leaves out the partner equipment, 89..92. Kind 130 fails here although
// EquipLocationOfKind gives it 14, so the two tests are not interchangeable.
bool IsEquipKind(const ItemMasterRecord* entry) {
    const int32_t kind = ItemKindOf(entry);
    return (kind >= 54 && kind <= 88) || (kind >= 93 && kind <= 129);
}

int32_t EquipLocationOfKind(int32_t itemId) {
    const int32_t kind = KindOfId(itemId);
    for (const KindLocation& r : kEquipLocations) {
        if (kind >= r.first && kind <= r.last) return r.location;
    }
    return -1;
}

// Maps the kinds from 93 up, without 126..129, one to one onto 1..34: 93..108 become 1..16,
// 109..112 become 19..22, 118..125 become 24..31, and the switch fills the numbers that remain.
// For example, kind 110 gives 110 - 90 = 20.
int32_t WeaponTypeOfItem(int32_t itemId) {
    const int32_t kind = KindOfId(itemId);
    if (kind >= 93 && kind <= 108) return kind - 92;
    if (kind >= 109 && kind <= 112) return kind - 90;
    if (kind >= 118 && kind <= 125) return kind - 94;
    switch (kind) {
        case 113: return 17;
        case 114: return 18;
        case 115: return 23;
        case 116: return 33;
        case 117: return 34;
        case 130: return 32;
        default: return 0;
    }
}

// A hand without a known item keeps what out held before, so reusing one WeaponLook carries old
// values over unless the caller resets it first.
void GetWeaponLookOfSet(const std::array<int32_t, 14>& lookIds, WeaponLook& out) {
    constexpr int32_t kHands[2] = {8, 9};
    for (size_t hand = 0; hand < 2; ++hand) {
        const int32_t id = lookIds[static_cast<size_t>(kHands[hand])];
        const ItemMasterRecord* entry = FindKnownItem(id);
        if (!entry) continue;
        out.types[hand] = WeaponTypeOfItem(id);
        out.firstGraphic[hand] = entry->displayNo[0];
        out.secondGraphic[hand] = entry->displayNo[1];
    }
    if (const ItemMasterRecord* pet = FindKnownItem(lookIds[12])) out.riding = {pet->displayNo[1], pet->displayNo[1]};
}

uint8_t PossessionPlaceOfKind(int32_t kind) {
    for (const KindLocation& r : kPossessionPlaces) {
        if (kind >= r.first && kind <= r.last) return static_cast<uint8_t>(r.location);
    }
    return kNoPossessionPlace;
}

// Goes from kind to place to equipment location: kind 57 gives place 2 and then 10. Kinds without
// a place give 255, not the -1 that EquipLocationOfKind uses for none.
int32_t PossessionLocationOfKind(int32_t kind) {
    constexpr int32_t kLocations[4] = {14, 15, 10, 11};
    const uint8_t place = PossessionPlaceOfKind(kind);
    return place < 4 ? kLocations[place] : kNoPossessionPlace;
}
