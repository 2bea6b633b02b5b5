#pragma once
// The item kind vocabulary (kinds 0..130 of the item table) and the small
// classifiers built on it: display texts, category texts of unjudged items,
// equipment places, weapon types and the possession places.
#include <array>
#include <cstdint>
#include <string>

struct ItemMasterRecord;
struct ItemRecord;

constexpr int32_t kItemKindLast = 130;

// Kind families.
inline bool IsGardenPartKind(int32_t kind) { return kind >= 25 && kind <= 34; }
inline bool IsCastlePartKind(int32_t kind) { return kind >= 35 && kind <= 41; }
inline bool IsPetKind(int32_t kind) { return kind >= 84 && kind <= 88; }
inline bool IsPartnerEquipKind(int32_t kind) { return kind >= 89 && kind <= 92; }
inline bool IsWeaponKind(int32_t kind) { return kind >= 93 && kind <= 117; }
inline bool IsDemPartKind(int32_t kind) { return kind >= 118 && kind <= 129; }
inline bool IsDemSetFormKind(int32_t kind) { return kind >= 122 && kind <= 125; }
inline bool IsCastleRoomKind(int32_t kind) { return kind == 38 || kind == 39; }

// The kind of a table entry; -1 for none.
int32_t ItemKindOf(const ItemMasterRecord* entry);
// The item table entry of an id when the table holds the id itself (the
// table's stand-in row for unknown ids does not count).
const ItemMasterRecord* FindKnownItem(int32_t itemId);

// The text of "GAME_ITEM_KIND_<name>"; empty (and one client-log line) for
// a kind outside 0..130.
std::u16string GetItemKindText(int32_t kind);
// The key of that text; null outside 0..130.
const char* ItemKindTextKey(int32_t kind);
// The category key shown for an unjudged item and on ground items.
const char* BalloonTextKey(const ItemMasterRecord* entry);
std::u16string GetBalloonText(const ItemMasterRecord* entry);
// "GAME_ITEM_BREAKPET" for pets and partners, else "GAME_ITEM_BREAK".
std::u16string GetBreakText(int32_t itemId);
// The display name: a pet's custom name when it has one, else the table name.
std::u16string GetItemName(int32_t itemId, const ItemRecord* record);

// 4 neck and joint symbol, 2 armour suits, 1 weapons, 0 every other kind.
int32_t GetKindGroupCode(int32_t kind);
// Kinds 54..88 and 93..129.
bool IsEquipKind(const ItemMasterRecord* entry);
// The equipment location of an item id, -1 for none.
int32_t EquipLocationOfKind(int32_t itemId);
// The weapon type of an item id, 0 for none.
int32_t WeaponTypeOfItem(int32_t itemId);

// The weapon look of a look set of the 14 places (right hand 8, left hand 9,
// pet 12): outputs for an id without entry stay as they are.
struct WeaponLook {
    std::array<int32_t, 2> types{};          // right, left
    std::array<int32_t, 2> firstGraphic{};   // right, left
    std::array<int32_t, 2> secondGraphic{};  // right, left
    std::array<int32_t, 2> riding{};
};
void GetWeaponLookOfSet(const std::array<int32_t, 14>& lookIds, WeaponLook& out);

// Possession places: 0 right hand, 1 left hand, 2 chest, 3 upper body; 255
// for kinds that take none.
constexpr uint8_t kNoPossessionPlace = 255;
uint8_t PossessionPlaceOfKind(int32_t kind);
int32_t PossessionLocationOfKind(int32_t kind);
