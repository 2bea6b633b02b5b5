#pragma once
// The equipment window's rules without its controls: which of the fourteen
// place icons shows which worn item (own places, the mirrors wide items cast
// into other places, the pairs of places 6/7 and 8/9), the possession states
// of the four possessable places, the hand skins by weapon type, the element
// rows' highlight and the preview motion table. The window draws what these
// compute; tests drive them with plain records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ItemMasterRecord;
struct ItemRecord;

constexpr int32_t kEquipIconCount = 14;
constexpr int32_t kEquipFirstPlace = 6;

// The laid-out top-left corners of the place icons (index 0 = place 6) in
// the equipment window's icon area; the other character's window shows them
// 25 pixels further right.
constexpr std::array<std::array<int32_t, 2>, kEquipIconCount> kEquipPlaceCorners = {{
    {38, 27}, {76, 27}, {76, 27}, {76, 65}, {57, 65}, {57, 141}, {57, 179},
    {57, 103}, {19, 103}, {95, 103}, {38, 217}, {76, 217}, {38, 255}, {76, 255},
}};

// What one place icon shows.
struct EquipIconView {
    int32_t serial = 0;
    const ItemMasterRecord* master = nullptr;
    int32_t itemId = 0;
    int16_t count = 0;
    int32_t mirrorOf = -1;  // the place whose item this icon mirrors, -1 none
    bool dragEnabled = true;
    int32_t place = 0;       // the place byte (6..19); icons 0 and 2 switch to 7 and 9
    bool Empty() const { return master == nullptr; }
};

// The worn item of a place as the rules read it (serial 0: empty).
struct EquipPlaceItem {
    int32_t serial = 0;
    int32_t itemId = 0;
    int16_t count = 0;
    const ItemMasterRecord* master = nullptr;
};

// The icons that a worn item of the kind also shows in (two-handed: the
// master record's flag bit 0x10).
std::vector<int32_t> EquipMirrorIcons(int32_t kind, bool twoHanded);

// The icon of a place's own item: place 7 in icon 0, 9 in icon 2, otherwise
// place - 6; -1 outside 6..19.
int32_t EquipIconOfPlace(int32_t place);

// The icons laid out from the worn items (index 0 = place 6). Mask: bit
// (p - 2) for place p, -1 all; a place outside the mask keeps its own icon as
// it was in current (mirrors are always laid again).
void LayEquipIcons(std::array<EquipIconView, kEquipIconCount>& icons,
                   const std::array<EquipPlaceItem, kEquipIconCount>& places, int32_t mask);

// A row of the partner equipment change table, named by the item the
// partner place (18) holds: the worn item it marks is of the row's kind,
// carries the row's value as its partner-equipment value and is two-handed
// exactly when the row says so.
struct PartnerChangeRow {
    int32_t kind = 0;
    bool twoHanded = false;
    int32_t value = 0;
};
constexpr int32_t kEquipPartnerPlace = 18;
// The first of the items (in order, skipping index `skip`) the row marks;
// -1 when none does.
int32_t FindPartnerChangeMatch(const PartnerChangeRow& row, const EquipPlaceItem* items, size_t count, int32_t skip);

// The icon for a double click: on icons of places 6..9 the place byte moves to
// the partner place when the shown place is empty and the partner holds an
// item. Answers the place to take the item from (-1: a mirror, nothing).
int32_t EquipPlaceForUse(EquipIconView& icon, const std::array<EquipPlaceItem, kEquipIconCount>& places);

// The possession states (0 normal, 1 possessed by another character, 2
// linked) of the icons 8, 9, 4 and 5, in that order.
struct EquipPlaceStates {
    int32_t rightHand = 0;  // icon 8
    int32_t leftHand = 0;   // icon 9
    int32_t accessory = 0;  // icon 4
    int32_t body = 0;       // icon 5
};
// possessor[k] and link[k]: the own player's ids for possession place k
// (0 right hand, 1 left hand, 2 accessory, 3 body armour); a DEM player in
// its second form shows no states.
EquipPlaceStates ComputeEquipPlaceStates(int32_t weaponType, const std::array<int32_t, 4>& possessor,
                                         const std::array<int32_t, 4>& link, bool demSecondForm);

// The skins of an icon: A, B, and the possessed and linked skins (-1 none).
struct EquipIconSkins {
    int32_t a = -1;
    int32_t b = -1;
    int32_t state1 = -1;
    int32_t state2 = -1;
    // The skin shown for a state.
    int32_t For(int32_t state, bool useA = true) const;
};
EquipIconSkins EquipDefaultSkins(int32_t icon);
// Icons 8 and 9 follow the weapon type: a bow (10) puts the possession marks
// on the left hand, types 11..13 take the left hand's marks away.
std::array<EquipIconSkins, 2> EquipHandSkins(int32_t weaponType);

// The index of the first largest value of an element row (0 for a row of
// equal values).
int32_t LargestElementIndex(const std::array<int32_t, 7>& row);

// The preview's seventeen motions, and the next index after one.
constexpr std::array<int32_t, 17> kEquipPreviewMotions = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15, 17, 18, 19, 20, 34};
inline int32_t NextEquipPreviewMotion(int32_t index) { return (index + 1) % static_cast<int32_t>(kEquipPreviewMotions.size()); }

// The dock of the status-up window beside the equipment window: 0 none, 1
// on its right, 2 on its left (absolute rectangles; left, top, right).
struct EquipDockRect {
    int32_t left = 0, top = 0, right = 0;
};
int32_t EquipStatusDock(bool statusOpen, const EquipDockRect& equip, const EquipDockRect& status);

// The remaining-time text's numbers of a time-limited item: the seconds
// taken up to the next whole minute and split; none for a lifetime below 1.
struct EquipRemainTime {
    int32_t days = 0, hours = 0, minutes = 0;
};
bool EquipRemainingTime(const ItemRecord& record, uint32_t now, EquipRemainTime* out);

// ---- another character's equipment (read-only) ----

// The places (6..19) an inspected item of the kind also shows in; place 6
// of a kind-55 item is no mirror (see LayInspectedEquipIcons).
std::vector<int32_t> InspectedMirrorPlaces(int32_t kind, bool twoHanded);

// One inspected record: its place byte and item.
struct InspectedEquipItem {
    int32_t place = 0;
    EquipPlaceItem item;
};
// The icons (index 0 = place 6) from the records in the server's order:
// mirrors first, then the record's own place. Answers the kind of the last
// record with a master record (0 none), which decides the hand skins.
int32_t LayInspectedEquipIcons(std::array<EquipIconView, kEquipIconCount>& icons,
                               const std::vector<InspectedEquipItem>& records);
// The skins of the right and left hand icons after the last kind seen.
std::array<EquipIconSkins, 2> InspectedHandSkins(int32_t lastKind);

// ---- the DEM part places ----

// A DEM player's five extra slots (head, body, legs, back, arms) show in six
// part icons: icon i shows slot i, icon 5 mirrors slot 4 (the arms), and a
// set-form part in slot 4 (kinds 122..125) also covers icons 0..3.
constexpr int32_t kDemPartIconCount = 6;
constexpr int32_t kDemPartSlotCount = 5;
constexpr int32_t kDemPartFirstPlace = 10;  // the place bytes of the part icons: 10..15
constexpr int32_t kDemArmSlot = 4;

struct DemPartIconRow {
    int32_t controlId;
    int32_t x, y;  // the own window's laid-out corner (y before the DEM offset of 20)
    int32_t skinA, skinB;
};
constexpr std::array<DemPartIconRow, kDemPartIconCount> kDemPartIcons = {{
    {6501, 57, 327, 1157, 1115},
    {6503, 57, 365, 1155, 1127},
    {6504, 57, 403, 1156, 1129},
    {6502, 57, 441, 1153, 1123},
    {6505, 19, 365, 1152, 1121},
    {6506, 95, 365, 1154, 1125},
}};
// The corners of the part icons in another character's window.
constexpr std::array<std::array<int32_t, 2>, kDemPartIconCount> kInspectedDemPartCorners = {{
    {176, 27}, {176, 103}, {176, 141}, {176, 65}, {138, 65}, {214, 65},
}};

// The part icons laid out from the extra slots. Mask: bit i for slot i, -1
// all; a slot outside the mask keeps its icon as it was (the arms' mirrors
// are always laid again). An icon that still mirrors an arm part which is no
// longer a set form is cleared.
void LayDemPartIcons(std::array<EquipIconView, kDemPartIconCount>& icons,
                     const std::array<EquipPlaceItem, kDemPartSlotCount>& slots, int32_t mask);

// The picture of ride indicator k (0..2) of a DEM in its second form:
// held (a possessor or a link on possession place k) or free.
inline int32_t DemRideImage(int32_t k, bool held) { return (held ? 2550 : 2553) + k; }

// The equipment ids the form preview wears: the part item ids as stored, in
// the places the second form's model takes them from.
std::array<uint32_t, kEquipIconCount> DemFormPreviewIds(const std::array<uint32_t, kDemPartSlotCount>& partItemIds);
