/*
 * Works out what the equipment icons show from plain records, without touching a control. Each of
 * the three layout functions walks the worn items in order, copies wide items into further icons
 * as mirrors and lays items in their own icons, with mirrorOf telling the two apart (-1 for an own
 * item). LayEquipIcons and LayDemPartIcons build on the previous contents of the array, so a
 * caller has to hand back the same icons on every call, while LayInspectedEquipIcons starts from
 * cleared ones. The remaining functions are independent calculations for skins, possession states,
 * docking and remaining time.
 */
#include "windows/status/equip_places.h"

#include <cstdlib>

#include "services/util/item_record.h"
#include "data/item_container.h"

namespace {

constexpr uint32_t kTwoHandedFlag = 0x10;
constexpr int32_t kBowWeapon = 10;

// Places 6..9 come in pairs: the partner icon of each place.
int32_t EquipPartnerIcon(int32_t place) {
    // The argument is a place byte but the answer is an icon index, so place 6, whose item sits in
    // icon 0, gives icon 1.
    switch (place) {
        case 6: return 1;
        case 7: return 0;
        case 8: return 3;
        case 9: return 2;
        default: return -1;
    }
}

// The place byte is left alone on purpose: EquipPlaceForUse still needs to know which place an
// emptied icon stands for. Dragging comes back on, so a read-only layout has to switch it off
// again afterwards.
void ClearEquipIcon(EquipIconView& icon) {
    icon.serial = 0;
    icon.master = nullptr;
    icon.itemId = 0;
    icon.count = 0;
    icon.mirrorOf = -1;
    icon.dragEnabled = true;
}

// Copies only the item's identity. Count, mirrorOf and dragEnabled stay as they were, and each
// caller sets the ones it needs, because they differ between an own item and a mirror.
void ShowEquipItem(EquipIconView& icon, const EquipPlaceItem& item) {
    icon.serial = item.serial;
    icon.master = item.master;
    icon.itemId = item.itemId;
}

}  // namespace

std::vector<int32_t> EquipMirrorIcons(int32_t kind, bool twoHanded) {
    switch (kind) {
        case 54: case 55: return {1};
        case 56: return {3};
        case 68: case 71: case 75: return {6};
        case 72: return {1, 3, 2};
        case 76: return {6, 11, 10};
        case 78: return {3, 2, 6, 11, 10};
        case 79: return {1, 0, 3, 2, 6, 11, 10};
        case 80: return {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
        case 112: return {5, 9, 6, 12};
        case 116: case 117: return {6, 10};
        default: break;
    }
    // Kinds named in the switch never get here, so a two-handed 116 keeps {6, 10} and gains no
    // icon 9.
    if (kind >= 93 && kind <= 130 && kind != 102 && twoHanded) return {9};
    return {};
}

// A row matches only when kind, value and two-handedness all agree. Items without a master record
// are passed over, and a skip of -1 excludes nothing.
int32_t FindPartnerChangeMatch(const PartnerChangeRow& row, const EquipPlaceItem* items, size_t count, int32_t skip) {
    for (size_t i = 0; i < count; ++i) {
        const ItemMasterRecord* m = items[i].master;
        if (static_cast<int32_t>(i) == skip || m == nullptr) continue;
        const bool twoHanded = (m->itemFlags & kItemFlagBothHands) != 0;
        if (m->kind == row.kind && m->value24 == row.value && twoHanded == row.twoHanded) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t EquipIconOfPlace(int32_t place) {
    if (place < kEquipFirstPlace || place >= kEquipFirstPlace + kEquipIconCount) return -1;
    if (place == 7) return 0;
    if (place == 9) return 2;
    return place - kEquipFirstPlace;
}

void LayEquipIcons(std::array<EquipIconView, kEquipIconCount>& icons,
                   const std::array<EquipPlaceItem, kEquipIconCount>& places, int32_t mask) {
    // Only mirrors are wiped here. Own items must survive, since a place outside the mask is not
    // laid again below.
    for (EquipIconView& icon : icons) {
        if (icon.mirrorOf != -1) ClearEquipIcon(icon);
        icon.dragEnabled = true;
        icon.mirrorOf = -1;
    }
    for (int32_t i = 0; i < kEquipIconCount; ++i) {
        const int32_t place = kEquipFirstPlace + i;
        const EquipPlaceItem& item = places[static_cast<size_t>(i)];
        if (item.master != nullptr) {
            const bool twoHanded = (item.master->itemFlags & kTwoHandedFlag) != 0;
            // Mirrors are laid before the mask test, so a masked-out place still casts its item
            // into the other icons; the loop above has just removed all the old mirrors.
            for (int32_t target : EquipMirrorIcons(item.master->kind, twoHanded)) {
                EquipIconView& mirror = icons[static_cast<size_t>(target)];
                ShowEquipItem(mirror, item);
                mirror.dragEnabled = false;
                mirror.mirrorOf = place;
            }
        }
        // Place 6 is bit 4 and place 19 is bit 17, so a mask of 0x10 refreshes place 6 alone.
        if (mask != -1 && (mask & (1 << (place - 2))) == 0) continue;
        const int32_t partner = EquipPartnerIcon(place);
        if (item.serial != 0) {
            EquipIconView& own = icons[static_cast<size_t>(EquipIconOfPlace(place))];
            ShowEquipItem(own, item);
            own.count = item.count;
            own.mirrorOf = -1;
            own.dragEnabled = true;
            continue;
        }
        // An empty place looks at icon i, not at the folded icon of EquipIconOfPlace. With a
        // kind-54 item in place 6, empty place 7 finds icon 1 mirroring place 6, and both icon 1
        // and its partner icon 0 get a count of 1.
        EquipIconView& own = icons[static_cast<size_t>(i)];
        if (own.mirrorOf != -1) {
            own.count = 1;
            if (partner >= 0) icons[static_cast<size_t>(partner)].count = 1;
        } else {
            ClearEquipIcon(own);
            if (partner >= 0) ClearEquipIcon(icons[static_cast<size_t>(partner)]);
        }
    }
}

// Changes the icon itself as well as answering: a switch within the pair 6/7 or 8/9 rewrites its
// place byte and drops its mirror mark. So icon 1 mirroring an item in place 6 answers 6 when
// place 7 is empty. The tests run in sequence, and when both places hold an item the result is 7
// or 9.
int32_t EquipPlaceForUse(EquipIconView& icon, const std::array<EquipPlaceItem, kEquipIconCount>& places) {
    const auto holds = [&places](int32_t place) { return places[static_cast<size_t>(place - kEquipFirstPlace)].master != nullptr; };
    for (int32_t first : {6, 8}) {
        if (icon.place != first && icon.place != first + 1) continue;
        if (holds(first) && icon.place == first + 1) {
            icon.place = first;
            icon.mirrorOf = -1;
        }
        if (holds(first + 1) && icon.place == first) {
            icon.place = first + 1;
            icon.mirrorOf = -1;
        }
    }
    return icon.mirrorOf != -1 ? -1 : icon.place;
}

EquipPlaceStates ComputeEquipPlaceStates(int32_t weaponType, const std::array<int32_t, 4>& possessor,
                                         const std::array<int32_t, 4>& link, bool demSecondForm) {
    EquipPlaceStates states;
    if (demSecondForm) return states;
    // A possessor outranks a link on the same place, so ids in both give state 1.
    const auto stateOf = [&](size_t place) { return possessor[place] != 0 ? 1 : link[place] != 0 ? 2 : 0; };
    const bool bow = weaponType == kBowWeapon;
    (bow ? states.leftHand : states.rightHand) = stateOf(0);
    // The left hand's own state replaces what a bow put there. With weapon type 10 and only
    // possessor[0] set, leftHand is 1 and rightHand stays 0.
    if (stateOf(1) != 0) {
        states.leftHand = stateOf(1);
    } else if (!bow) {
        states.leftHand = 0;
    }
    states.accessory = stateOf(2);
    states.body = stateOf(3);
    return states;
}

// There is no fallback: an icon without a skin for state 1 or 2 answers -1. Any other state picks
// between a and b.
int32_t EquipIconSkins::For(int32_t state, bool useA) const {
    if (state == 1) return state1;
    if (state == 2) return state2;
    return useA ? a : b;
}

EquipIconSkins EquipDefaultSkins(int32_t icon) {
    static constexpr EquipIconSkins kSkins[kEquipIconCount] = {
        {1114, 1115, -1, -1},   {1132, 1133, -1, -1}, {1116, 1117, -1, -1},   {1134, 1135, -1, -1},
        {1118, 1119, 1140, 1148}, {1126, 1127, 1143, 1151}, {1128, 1129, -1, -1}, {1122, 1123, -1, -1},
        {1120, 1121, 1141, 1149}, {1124, 1125, 1142, 1150}, {1130, 1131, -1, -1}, {1138, 1139, -1, -1},
        {1144, 1145, -1, -1},   {1146, 1147, -1, -1},
    };
    // An index outside the table gives a set whose four skins are all -1.
    if (icon < 0 || icon >= kEquipIconCount) return {};
    return kSkins[icon];
}

std::array<EquipIconSkins, 2> EquipHandSkins(int32_t weaponType) {
    std::array<EquipIconSkins, 2> hands{EquipDefaultSkins(8), EquipDefaultSkins(9)};
    // Replacing the whole set also removes the state skins, which is why ComputeEquipPlaceStates
    // moves a bow's state to the left hand, whose set still has them.
    if (weaponType == kBowWeapon) hands[0] = {1137, 1137, -1, -1};
    if (weaponType >= 11 && weaponType <= 13) hands[1] = {1136, 1136, -1, -1};
    return hands;
}

int32_t LargestElementIndex(const std::array<int32_t, 7>& row) {
    int32_t best = 0;
    for (int32_t i = 1; i < static_cast<int32_t>(row.size()); ++i) {
        // The strict comparison keeps the earlier index on a tie: {3, 7, 7, 0, 0, 0, 0} gives 1.
        if (row[static_cast<size_t>(i)] > row[static_cast<size_t>(best)]) best = i;
    }
    return best;
}

int32_t EquipStatusDock(bool statusOpen, const EquipDockRect& equip, const EquipDockRect& status) {
    if (!statusOpen) return 0;
    // The tops must lie less than 10 pixels apart before either side counts; a gap of 9 docks and
    // one of 10 does not.
    if (std::abs(equip.top - status.top) >= 10) return 0;
    if (std::abs(equip.left - status.right) < 10) return 2;
    if (std::abs(equip.right - status.left) < 10) return 1;
    return 0;
}

bool EquipRemainingTime(const ItemRecord& record, uint32_t now, EquipRemainTime* out) {
    if (record.RemainSeconds < 1) return false;
    int64_t seconds = ItemRemainingSeconds(record, now);
    // Rounds up so that a started minute counts in full. 90061 seconds become 90120, or 1502
    // minutes, which split into 1 day, 1 hour and 2 minutes. On a false return out is left
    // unwritten.
    seconds = (seconds + 59) / 60 * 60;
    const int64_t minutes = seconds / 60;
    out->days = static_cast<int32_t>(minutes / (24 * 60));
    out->hours = static_cast<int32_t>(minutes / 60 % 24);
    out->minutes = static_cast<int32_t>(minutes % 60);
    return true;
}

// These are place bytes, six above the icon indices of EquipMirrorIcons, so a change to one list
// usually concerns the other. Kind 83 is listed only here.
std::vector<int32_t> InspectedMirrorPlaces(int32_t kind, bool twoHanded) {
    switch (kind) {
        case 54: case 55: return {7};
        case 56: return {9};
        case 68: case 71: case 75: return {12};
        case 72: return {7, 9, 8};
        case 76: return {12, 17, 16};
        case 78: return {9, 8, 12, 17, 16};
        case 79: return {7, 6, 9, 8, 12, 17, 16};
        case 80: return {6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19};
        case 83: return {13};
        case 112: return {11, 15, 12, 18};
        case 116: case 117: return {12, 16};
        default: break;
    }
    if (kind >= 93 && kind <= 130 && kind != 102 && twoHanded) return {15};
    return {};
}

int32_t LayInspectedEquipIcons(std::array<EquipIconView, kEquipIconCount>& icons,
                               const std::vector<InspectedEquipItem>& records) {
    for (EquipIconView& icon : icons) {
        ClearEquipIcon(icon);
        icon.dragEnabled = false;  // the window is read-only
    }
    const auto iconAt = [&icons](int32_t place) -> EquipIconView* {
        if (place < kEquipFirstPlace || place >= kEquipFirstPlace + kEquipIconCount) return nullptr;
        return &icons[static_cast<size_t>(place - kEquipFirstPlace)];
    };
    int32_t lastKind = 0;
    for (const InspectedEquipItem& record : records) {
        const ItemMasterRecord* master = record.item.master;
        if (master == nullptr) continue;  // neither mirrored nor shown
        // Taken before the place is checked, so a record whose place is outside 6..19 still counts
        // towards the hand skins.
        lastKind = master->kind;
        const bool twoHanded = (master->itemFlags & kTwoHandedFlag) != 0;
        for (int32_t place : InspectedMirrorPlaces(master->kind, twoHanded)) {
            EquipIconView* mirror = iconAt(place);
            // The pointer is used unchecked because every listed place lies within 6..19; an added
            // entry must stay in that range.
            ShowEquipItem(*mirror, record.item);
            // Holds the icon's own place here, not that of the source item; this function only
            // compares it with -1.
            mirror->mirrorOf = place;
        }
        // Place 7 comes from the mirror list, while place 6 is filled here as an own item with the
        // real count, whichever place the record names.
        if (master->kind == 55) {
            EquipIconView* head = iconAt(6);
            ShowEquipItem(*head, record.item);
            head->count = record.item.count;
            head->mirrorOf = -1;
        }
        EquipIconView* own = iconAt(record.place);
        if (own == nullptr) continue;
        if (record.item.serial == 0) {
            if (own->mirrorOf != -1) {
                own->count = 1;
            } else {
                ClearEquipIcon(*own);
            }
            continue;
        }
        // Laid after the mirrors so that the item's own place wins where its mirror list names
        // that place too.
        ShowEquipItem(*own, record.item);
        own->count = record.item.count;
        own->mirrorOf = -1;
    }
    // ClearEquipIcon may have turned dragging back on in the loop, so it is switched off once more
    // at the end.
    for (EquipIconView& icon : icons) icon.dragEnabled = false;
    return lastKind;
}

// Uses the same skin numbers as EquipHandSkins, but chosen by item kind instead of weapon type:
// 102 changes the right hand and 103..105 the left.
std::array<EquipIconSkins, 2> InspectedHandSkins(int32_t lastKind) {
    const EquipIconSkins rightHand{1120, 1121, 1141, 1149};
    const EquipIconSkins leftHand{1124, 1125, 1142, 1150};
    const EquipIconSkins bowHand{1137, 1137, -1, -1};
    const EquipIconSkins gunHand{1136, 1136, -1, -1};
    if (lastKind == 102) return {bowHand, leftHand};
    if (lastKind >= 103 && lastKind <= 105) return {rightHand, gunHand};
    return {rightHand, leftHand};
}

// ---- the DEM part places ----

namespace {

bool IsDemSetFormPart(const ItemMasterRecord* master) { return master != nullptr && master->kind >= 122 && master->kind <= 125; }

void MirrorDemArmPart(EquipIconView& icon, const EquipPlaceItem& arm) {
    ShowEquipItem(icon, arm);
    icon.dragEnabled = false;
    // A slot index, not a place byte as in LayEquipIcons. LayDemPartIcons compares against it to
    // recognise icons covered by the arm part.
    icon.mirrorOf = kDemArmSlot;
}

}  // namespace

// The arm slot is the last one visited, so a set form covers icons 0..3 after their own parts were
// laid.
void LayDemPartIcons(std::array<EquipIconView, kDemPartIconCount>& icons,
                     const std::array<EquipPlaceItem, kDemPartSlotCount>& slots, int32_t mask) {
    for (int32_t i = 0; i < kDemPartSlotCount; ++i) {
        const EquipPlaceItem& item = slots[static_cast<size_t>(i)];
        EquipIconView& own = icons[static_cast<size_t>(i)];
        // Read before the icon is overwritten: once slot 4 is empty, only the old icon can tell
        // that a set form was covering the others.
        const bool hadSetForm = IsDemSetFormPart(own.master) && own.mirrorOf == -1;
        if (i == kDemArmSlot) {
            if (item.master != nullptr) {
                MirrorDemArmPart(icons[5], item);
                for (int32_t k = 0; k < kDemArmSlot; ++k) {
                    EquipIconView& covered = icons[static_cast<size_t>(k)];
                    if (IsDemSetFormPart(item.master)) {
                        MirrorDemArmPart(covered, item);
                    } else if (covered.mirrorOf == kDemArmSlot) {
                        // The set form came off for another arm part: its
                        // cover over the other places goes with it.
                        ClearEquipIcon(covered);
                    }
                }
            }
        }
        if (mask != -1 && (mask & (1 << i)) == 0) continue;
        if (item.serial != 0) {
            ShowEquipItem(own, item);
            own.count = item.count;
            own.mirrorOf = -1;
            own.dragEnabled = true;
            if (i == kDemArmSlot) {
                icons[5].count = 1;
                if (IsDemSetFormPart(item.master)) {
                    for (int32_t k = 0; k < kDemArmSlot; ++k) icons[static_cast<size_t>(k)].count = 1;
                }
            }
        } else if (own.mirrorOf < 0) {
            ClearEquipIcon(own);
            if (i == kDemArmSlot) {
                ClearEquipIcon(icons[5]);
                for (int32_t k = 0; k < kDemArmSlot && hadSetForm; ++k) ClearEquipIcon(icons[static_cast<size_t>(k)]);
            }
        } else {
            // An empty slot still under an arm mirror is not cleared here; the arm slot's turn
            // decides whether that cover stays.
            own.count = 1;
        }
    }
}

std::array<uint32_t, kEquipIconCount> DemFormPreviewIds(const std::array<uint32_t, kDemPartSlotCount>& partItemIds) {
    std::array<uint32_t, kEquipIconCount> ids{};
    ids[0] = partItemIds[0];
    ids[5] = partItemIds[1];
    ids[6] = partItemIds[2];
    ids[7] = partItemIds[3];
    // The arm part fills two entries, 8 and 9. Entries that take no part, 1 to 4 and 10 to 13,
    // stay 0.
    ids[8] = partItemIds[4];
    ids[9] = partItemIds[4];
    return ids;
}
