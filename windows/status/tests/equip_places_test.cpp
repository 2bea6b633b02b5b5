// The equipment window's rules: what each place icon shows, the possession
// states, the hand skins, the element highlight and the preview motions.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "data/item_container.h"
#include "windows/status/equip_places.h"

namespace {

using Places = std::array<EquipPlaceItem, kEquipIconCount>;
using Icons = std::array<EquipIconView, kEquipIconCount>;

// Sets just the three fields that decide most cases here. The rest keep the record's own defaults,
// so a test that depends on another one, such as value24, must assign it before wearing the item.
ItemMasterRecord Master(int32_t id, int16_t kind, uint32_t flags = 0) {
    ItemMasterRecord m;
    m.id = id;
    m.kind = kind;
    m.itemFlags = flags;
    return m;
}

// Stores a pointer to the master record, not a copy, so the record must outlive the places array:
// keep it in a named local and don't pass a temporary. The place is a place number, turned into an
// index by subtracting the first place (6), so place 14 lands at index 8. There is no range check.
void Wear(Places& places, int32_t place, int32_t serial, const ItemMasterRecord& master, int16_t count = 1) {
    places[static_cast<size_t>(place - kEquipFirstPlace)] = EquipPlaceItem{serial, master.id, count, &master};
}

// Icon k stands for place 6 + k, so icon 0 is place 6 and icon 10 is place 16. The expectations
// below switch between the two numberings.
Icons FreshIcons() {
    Icons icons{};
    for (int32_t k = 0; k < kEquipIconCount; ++k) icons[static_cast<size_t>(k)].place = kEquipFirstPlace + k;
    return icons;
}

// The icons that show the serial, and those of them that mirror it.
std::vector<int32_t> Showing(const Icons& icons, int32_t serial, bool mirrors) {
    std::vector<int32_t> out;
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        const EquipIconView& v = icons[static_cast<size_t>(k)];
        // An icon without a master record is not counted, even if its serial matches. mirrorOf is
        // -1 on an icon that shows its own item, so the comparison splits the matches into two
        // groups that never overlap. Icons are visited in ascending order, so the expected lists
        // must be ascending too.
        if (v.serial == serial && v.master != nullptr && (v.mirrorOf != -1) == mirrors) out.push_back(k);
    }
    return out;
}

// The partner equipment change row marks the first worn item (the partner
// place skipped) of its kind, with its value and its two-handedness.
TEST(EquipPlaces, ThePartnerChangeMarksTheFirstMatchingItem) {
    ItemMasterRecord sword = Master(5002, 94);
    ItemMasterRecord greatSword = Master(5010, 94, kItemFlagBothHands);
    ItemMasterRecord valued = Master(5011, 94);
    valued.value24 = 3;
    ItemMasterRecord partner = Master(5306, 94);
    Places places{};
    Wear(places, 18, 1, partner);
    Wear(places, 14, 2, sword);
    Wear(places, 15, 3, valued);
    Wear(places, 16, 4, greatSword);
    struct Case {
        PartnerChangeRow row;
        int32_t place;  // -1: none
    };
    // Kind, two-handedness and value must agree on the same item. Value 3 passes over the sword in
    // place 14 and stops at 15; the two-handed row passes over both and stops at 16. The last row
    // finds none, because place 15 has the value without the flag and place 16 the flag without
    // the value.
    const Case cases[] = {
        {{94, false, 0}, 14},
        {{94, false, 3}, 15},
        {{94, true, 0}, 16},
        {{95, false, 0}, -1},
        {{94, true, 3}, -1},
    };
    for (const Case& c : cases) {
        // The search works on array indexes: the skipped partner place is passed as 18 - 6 = 12,
        // and a hit at index 8 is turned back into place 14. A negative result means no match and
        // must not be shifted.
        const int32_t at = FindPartnerChangeMatch(c.row, places.data(), places.size(), 18 - kEquipFirstPlace);
        EXPECT_EQ(at < 0 ? -1 : at + kEquipFirstPlace, c.place) << c.row.kind << " " << c.row.twoHanded << " " << c.row.value;
    }
}

TEST(EquipPlaces, WideItemsMirrorIntoTheirIconsHalfShownAndUndraggable) {
    // Here place is a place number, but mirrors lists icon indexes. The costume worn in place 11
    // therefore shows as itself in icon 5, while its mirror in icon 0 stands over place 6. The two
    // sword rows share kind 95 and differ in flag 0x10 alone, which adds the mirror in icon 9, the
    // left hand. The bow has the same flag and still gets no mirror.
    const struct {
        const char* what;
        int16_t kind;
        uint32_t flags;
        int32_t place;
        std::vector<int32_t> mirrors;
    } cases[] = {
        {"helm", 54, 0, 6, {1}},
        {"face accessory", 56, 0, 8, {3}},
        {"one-piece", 75, 0, 11, {6}},
        {"full face", 72, 0, 6, {1, 2, 3}},
        {"body suit", 76, 0, 11, {6, 10, 11}},
        {"costume", 79, 0, 11, {0, 1, 2, 3, 6, 10, 11}},
        {"wedding", 112, 0, 11, {6, 9, 12}},  // icon 5 is the item's own
        {"two-handed sword", 95, 0x10, 14, {9}},
        {"one-handed sword", 95, 0, 14, {}},
        {"bow (two-handed, but its own rule)", 102, 0x10, 14, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ItemMasterRecord m = Master(5000, c.kind, c.flags);
        Places places{};
        Wear(places, c.place, 77, m);
        Icons icons = FreshIcons();
        // A mask of -1 has every bit set, so all places are laid.
        LayEquipIcons(icons, places, -1);
        EXPECT_EQ(Showing(icons, 77, true), c.mirrors);
        // Exactly one icon may show the item as its own, whatever the number of mirrors.
        EXPECT_EQ(Showing(icons, 77, false), std::vector<int32_t>{EquipIconOfPlace(c.place)});
        for (int32_t k : c.mirrors) {
            EXPECT_FALSE(icons[static_cast<size_t>(k)].dragEnabled);
            // mirrorOf names the source by place number, not by icon index: for the two-handed
            // sword, icon 9 holds 14.
            EXPECT_EQ(icons[static_cast<size_t>(k)].mirrorOf, c.place);
        }
    }
}

TEST(EquipPlaces, AnAllSlotItemMirrorsEverywhereButTheBodyIcon) {
    const ItemMasterRecord m = Master(5000, 80);
    Places places{};
    Wear(places, 16, 9, m);
    Icons icons = FreshIcons();
    LayEquipIcons(icons, places, -1);
    EXPECT_EQ(icons[5].master, nullptr);
    EXPECT_EQ(icons[10].mirrorOf, -1) << "the item's own icon shows it as its own";
    // The 12 mirrors, the item's own icon 10 and the empty body icon 5 add up to 14 icons.
    EXPECT_EQ(Showing(icons, 9, true).size(), 12u);
}

TEST(EquipPlaces, PlaceSevenShowsInIconZeroAndAnEmptyPlaceClearsItsPair) {
    const ItemMasterRecord helm = Master(5003, 54);
    const ItemMasterRecord band = Master(5010, 55);
    Places places{};
    Wear(places, 6, 1, helm);
    Wear(places, 7, 2, band);
    Icons icons = FreshIcons();
    LayEquipIcons(icons, places, -1);
    // The helm in place 6 has icon 0 as its own and also mirrors into icon 1, while the band in
    // place 7 shows in icon 0. Both places want icon 0, so the result must not depend on place 6
    // being filled.
    EXPECT_EQ(icons[0].serial, 2) << "place 7 wins icon 0";

    // The helm gone: place 7 still shows in icon 0.
    places[0] = EquipPlaceItem{};
    // The full mask also handles the now empty place 6. Clearing it must not wipe icon 0 while
    // place 7 still fills that icon.
    LayEquipIcons(icons, places, -1);
    EXPECT_EQ(icons[0].serial, 2);

    // Both gone: icon 1 is no mirror any more, so icons 1 and 0 are cleared.
    places[1] = EquipPlaceItem{};
    LayEquipIcons(icons, places, -1);
    EXPECT_TRUE(icons[0].Empty());
    EXPECT_TRUE(icons[1].Empty());
}

TEST(EquipPlaces, TheMaskKeepsOtherPlacesIconsAndTheCountsComeFromTheRecords) {
    const ItemMasterRecord arrows = Master(5020, 66);
    const ItemMasterRecord boots = Master(5302, 63);
    Places places{};
    Wear(places, 15, 4, arrows, 250);
    Icons icons = FreshIcons();
    LayEquipIcons(icons, places, -1);
    EXPECT_EQ(icons[9].count, 250);
    Wear(places, 16, 5, boots);
    // In this mask the bit number is the place minus 2, not the icon index: place 16 is bit 14,
    // though its icon is 10. A mask built from icon indexes would refresh the wrong places.
    LayEquipIcons(icons, places, 1 << (16 - 2));
    EXPECT_EQ(icons[10].serial, 5);
    places[9] = EquipPlaceItem{};  // left hand emptied, but not in the mask
    LayEquipIcons(icons, places, 1 << (16 - 2));
    // The icon keeps the old arrows although their place is already empty. Whoever changes a place
    // must therefore pass its bit, or lay everything with -1 as the next step does.
    EXPECT_EQ(icons[9].serial, 4);
    LayEquipIcons(icons, places, -1);
    EXPECT_TRUE(icons[9].Empty());
}

// Places 6 and 7 act as a pair: the icon's own place does not decide which item is used, the
// contents of the two places do. Place 7 goes first when both are filled, and place 6 is the
// fallback, even for an icon whose place is 7.
TEST(EquipPlaces, DoubleClickTakesThePairedPlaceThatHoldsTheItemAndMirrorsDoNothing) {
    const ItemMasterRecord helm = Master(5003, 54);
    const ItemMasterRecord band = Master(5010, 55);
    Places places{};
    Wear(places, 7, 2, band);
    EquipIconView icon;
    icon.place = 6;
    EXPECT_EQ(EquipPlaceForUse(icon, places), 7) << "only place 7 holds an item";
    Wear(places, 6, 1, helm);
    icon.place = 7;
    EXPECT_EQ(EquipPlaceForUse(icon, places), 7) << "place 7 is taken off first";
    places[1] = EquipPlaceItem{};
    EXPECT_EQ(EquipPlaceForUse(icon, places), 6);
    EquipIconView mirror;
    mirror.place = 12;
    // A set mirrorOf makes this icon a copy of the item in place 11, so using it yields -1,
    // meaning no place.
    mirror.mirrorOf = 11;
    EXPECT_EQ(EquipPlaceForUse(mirror, places), -1);
}

TEST(EquipPlaces, PossessionStatesFollowTheWeaponType) {
    const struct {
        const char* what;
        int32_t weapon;
        // Both arrays are ordered right hand, left hand, accessory, body, and a nonzero entry
        // marks the place. State 1 stands for possessed and 2 for linked. With weapon type 10 the
        // right hand's possessor 5 would give the left icon state 1, but the left hand's link 6
        // turns it into 2, and the right icon stays 0.
        std::array<int32_t, 4> possessor, link;
        bool demSecondForm;
        EquipPlaceStates expected;
    } cases[] = {
        {"nothing held", 0, {}, {}, false, {0, 0, 0, 0}},
        {"right hand possessed", 1, {5, 0, 0, 0}, {}, false, {1, 0, 0, 0}},
        {"right hand linked", 1, {}, {7, 0, 0, 0}, false, {2, 0, 0, 0}},
        {"a bow moves the right hand's mark to the left", 10, {5, 0, 0, 0}, {}, false, {0, 1, 0, 0}},
        {"bow, left hand linked wins the left icon", 10, {5, 0, 0, 0}, {0, 6, 0, 0}, false, {0, 2, 0, 0}},
        {"accessory and body", 0, {0, 0, 3, 0}, {0, 0, 0, 4}, false, {0, 0, 1, 2}},
        {"DEM second form shows none", 0, {5, 5, 5, 5}, {}, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EquipPlaceStates s = ComputeEquipPlaceStates(c.weapon, c.possessor, c.link, c.demSecondForm);
        EXPECT_EQ(s.rightHand, c.expected.rightHand);
        EXPECT_EQ(s.leftHand, c.expected.leftHand);
        EXPECT_EQ(s.accessory, c.expected.accessory);
        EXPECT_EQ(s.body, c.expected.body);
    }
}

// Weapon type 10 replaces the right hand's skins, types 11 and 13 the left hand's, and 0 and 14
// keep both defaults. A replaced hand has -1 for the possessed state, so there is no skin to show
// for it. For type 10 this fits the possession states, which move the right hand's mark to the
// left icon.
TEST(EquipPlaces, HandSkinsFollowTheWeaponType) {
    const struct {
        int32_t weapon;
        int32_t right, rightPossessed, left, leftPossessed;
    } cases[] = {{0, 1120, 1141, 1124, 1142}, {10, 1137, -1, 1124, 1142}, {11, 1120, 1141, 1136, -1},
                 {13, 1120, 1141, 1136, -1}, {14, 1120, 1141, 1124, 1142}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        const auto hands = EquipHandSkins(c.weapon);
        EXPECT_EQ(hands[0].For(0), c.right);
        EXPECT_EQ(hands[0].For(1), c.rightPossessed);
        EXPECT_EQ(hands[1].For(0), c.left);
        EXPECT_EQ(hands[1].For(1), c.leftPossessed);
    }
    EXPECT_EQ(EquipDefaultSkins(4).For(2), 1148);
    EXPECT_EQ(EquipDefaultSkins(4).For(0, false), 1119);
}

TEST(EquipPlaces, TheFirstLargestElementIsHighlighted) {
    EXPECT_EQ(LargestElementIndex({0, 0, 0, 0, 0, 0, 0}), 0) << "a row of zeros highlights its first value";
    // The two nines tie and the lower index wins, so a later equal value must not replace the one
    // already found.
    EXPECT_EQ(LargestElementIndex({3, 9, 9, 1, 0, 0, 0}), 1);
    EXPECT_EQ(LargestElementIndex({3, 1, 2, 1, 0, 0, 4}), 6);
}

TEST(EquipPlaces, TheMotionButtonCyclesSeventeenMotions) {
    int32_t index = 0;
    // The index is a position in the motion table, not a motion number. Sixteen steps from 0 reach
    // index 16, the last of the seventeen entries, which holds motion 34; one more step returns to
    // index 0.
    for (int32_t i = 0; i < 16; ++i) index = NextEquipPreviewMotion(index);
    EXPECT_EQ(kEquipPreviewMotions[static_cast<size_t>(index)], 34);
    index = NextEquipPreviewMotion(index);
    EXPECT_EQ(kEquipPreviewMotions[static_cast<size_t>(index)], 1) << "wraps to motion 1 after motion 34";
}

TEST(EquipPlaces, TheStatusWindowDocksOnEitherSideWhenTheTopsMeet) {
    // The three values are left, top and right. The result is 1 when the status window's left edge
    // meets this right edge (705 against 700), 2 when its right edge meets this left edge (495
    // against 500), and 0 for no docking. Gaps and top differences of up to 5 pass here, and a
    // false first argument gives 0 even when the edges touch exactly.
    const EquipDockRect equip{500, 100, 700};
    EXPECT_EQ(EquipStatusDock(false, equip, {700, 100, 900}), 0);
    EXPECT_EQ(EquipStatusDock(true, equip, {705, 104, 900}), 1);
    EXPECT_EQ(EquipStatusDock(true, equip, {300, 95, 495}), 2);
    EXPECT_EQ(EquipStatusDock(true, equip, {300, 110, 495}), 0) << "tops 10 apart";
}

TEST(EquipPlaces, RemainingTimeIsTakenUpToTheMinute) {
    ItemRecord r{};
    EquipRemainTime t;
    r.RemainSeconds = 0;
    EXPECT_FALSE(EquipRemainingTime(r, 0, &t)) << "no time limit";
    // 61 seconds are one full minute and a second, which is rounded up to 2 minutes. The timer has
    // not been started, so the clock argument takes nothing off.
    r.RemainSeconds = 61;
    ASSERT_TRUE(EquipRemainingTime(r, 0, &t));
    EXPECT_EQ(t.minutes, 2);
    r.RemainSeconds = 2 * 86400 + 3 * 3600;
    r.TimerFlag = 1;
    r.TimerStart = 1000;
    // The clock and TimerStart count milliseconds, RemainSeconds counts seconds. Of the 183600
    // seconds 30 have passed, and the 183570 left round up to 3060 minutes, which is 2 days, 3
    // hours and 0 minutes.
    ASSERT_TRUE(EquipRemainingTime(r, 1000 + 30 * 1000, &t));
    EXPECT_EQ(t.days, 2);
    EXPECT_EQ(t.hours, 3);
    EXPECT_EQ(t.minutes, 0);
    // Three days have passed against a lifetime of 2 days and 3 hours. The call still returns
    // true, which keeps an expired item apart from one with no time limit.
    ASSERT_TRUE(EquipRemainingTime(r, 1000 + 3 * 86400u * 1000u, &t));
    EXPECT_EQ(t.days + t.hours + t.minutes, 0) << "run out: shown as 0, not negative";
}

TEST(InspectedEquipPlaces, ACostumeShowsInItsPlaceAndHalfShownInTheVisibleMirrors) {
    const ItemMasterRecord costume = Master(6001, 79);
    Icons icons{};
    // Each entry pairs a place number with its item, so place 12 ends up in icon 6.
    LayInspectedEquipIcons(icons, {{12, {800000001, 6001, 1, &costume}}});
    EXPECT_EQ(Showing(icons, 800000001, false), std::vector<int32_t>{6});  // place 12
    EXPECT_EQ(Showing(icons, 800000001, true), (std::vector<int32_t>{0, 1, 2, 3, 10, 11}))
        << "places 6, 7, 8, 9, 16, 17 (7 and 9 are hidden by the window)";
    for (const EquipIconView& v : icons) EXPECT_FALSE(v.dragEnabled) << "read-only";
}

TEST(InspectedEquipPlaces, AnAllSlotItemIsOverwrittenInItsOwnPlaceAndTheLastKindPicksTheHandSkins) {
    const ItemMasterRecord all = Master(6002, 80);
    const ItemMasterRecord bow = Master(6003, 102);
    const ItemMasterRecord band = Master(6004, 55);
    Icons icons{};
    // The entries are laid in list order, so the all-slot item comes first and the later ones
    // replace its mirrors: the band takes icon 0 over from it. The return value is the kind of the
    // last entry that has a master record, here the bow's 102, since the entry for place 9 has
    // none.
    const int32_t last = LayInspectedEquipIcons(
        icons, {{16, {5, 6002, 1, &all}}, {7, {6, 6004, 2, &band}}, {14, {7, 6003, 1, &bow}}, {9, {8, 0, 0, nullptr}}});
    EXPECT_EQ(icons[5].master, nullptr) << "place 11 is never mirrored";
    EXPECT_EQ(icons[10].mirrorOf, -1);
    EXPECT_EQ(icons[10].serial, 5);
    EXPECT_EQ(icons[0].serial, 6) << "a head accessory also shows in place 6 as itself";
    EXPECT_EQ(icons[0].mirrorOf, -1);
    EXPECT_EQ(icons[0].count, 2);
    EXPECT_EQ(last, 102) << "a record without master record is skipped";
    // The argument is an item kind, not the weapon type that EquipHandSkins takes. Kind 102 gives
    // the right hand the same skin as weapon type 10, kind 104 gives the left hand the skin of
    // types 11 and 13, and 0 keeps the defaults.
    EXPECT_EQ(InspectedHandSkins(last)[0].a, 1137);
    EXPECT_EQ(InspectedHandSkins(104)[1].a, 1136);
    EXPECT_EQ(InspectedHandSkins(0)[1].state1, 1142);
}

}  // namespace

// ---- the DEM part places ----

namespace {

using DemSlots = std::array<EquipPlaceItem, kDemPartSlotCount>;
using DemIcons = std::array<EquipIconView, kDemPartIconCount>;

// Per part icon: the serial shown (0 none) and whether it is the arms' mirror.
struct DemShown {
    std::array<int32_t, kDemPartIconCount> serials;
    std::array<bool, kDemPartIconCount> mirrors;
};

DemShown DemState(const DemIcons& icons) {
    DemShown s{};
    for (int32_t k = 0; k < kDemPartIconCount; ++k) {
        // An empty icon is reported as 0 whatever serial it may still hold, so the expected tables
        // describe what is visible.
        s.serials[static_cast<size_t>(k)] = icons[static_cast<size_t>(k)].Empty() ? 0 : icons[static_cast<size_t>(k)].serial;
        s.mirrors[static_cast<size_t>(k)] = icons[static_cast<size_t>(k)].mirrorOf == kDemArmSlot;
    }
    return s;
}

}  // namespace

TEST(DemPartPlaces, EachSlotShowsInItsIconAndTheArmsAlsoInTheMirrorIcon) {
    const ItemMasterRecord head = Master(6968, 126), body = Master(6969, 127), legs = Master(6970, 128),
                           back = Master(6967, 129), arm = Master(6971, 118), setForm = Master(6965, 124);
    const struct {
        const char* name;
        // The slots run head, body, legs, back, arms. A set form is worn in the arms slot as well,
        // which is why its cover counts as a mirror of that slot.
        std::array<const ItemMasterRecord*, kDemPartSlotCount> worn;
        DemShown expected;
    } cases[] = {
        {"nothing worn", {}, {{0, 0, 0, 0, 0, 0}, {false, false, false, false, false, false}}},
        {"head, body, legs and back", {&head, &body, &legs, &back, nullptr},
         {{1, 2, 3, 4, 0, 0}, {false, false, false, false, false, false}}},
        {"an arm part: its icon and the mirror", {&head, nullptr, nullptr, nullptr, &arm},
         {{1, 0, 0, 0, 5, 5}, {false, false, false, false, false, true}}},
        {"a set form covers every part icon", {nullptr, nullptr, nullptr, nullptr, &setForm},
         {{5, 5, 5, 5, 5, 5}, {true, true, true, true, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemSlots slots{};
        for (int32_t i = 0; i < kDemPartSlotCount; ++i) {
            if (c.worn[static_cast<size_t>(i)] != nullptr) {
                // The serial is the slot index plus one, so a 5 in the expected rows comes from
                // the arms slot. A null entry leaves its slot empty.
                slots[static_cast<size_t>(i)] = EquipPlaceItem{i + 1, c.worn[static_cast<size_t>(i)]->id, 1, c.worn[static_cast<size_t>(i)]};
            }
        }
        DemIcons icons{};
        LayDemPartIcons(icons, slots, -1);
        const DemShown shown = DemState(icons);
        EXPECT_EQ(shown.serials, c.expected.serials);
        EXPECT_EQ(shown.mirrors, c.expected.mirrors);
        for (int32_t k = 0; k < kDemPartIconCount; ++k) {
            const EquipIconView& v = icons[static_cast<size_t>(k)];
            if (v.mirrorOf != -1) {
                EXPECT_FALSE(v.dragEnabled) << "a mirror is not dragged, icon " << k;
                EXPECT_EQ(v.count, 1) << "icon " << k;
            }
        }
    }
}

TEST(DemPartPlaces, TakingTheSetFormOffOrSwappingItForAnArmPartClearsItsCover) {
    const ItemMasterRecord setForm = Master(6965, 124), arm = Master(6971, 118);
    DemSlots slots{};
    slots[4] = EquipPlaceItem{5, setForm.id, 1, &setForm};
    DemIcons icons{};
    LayDemPartIcons(icons, slots, -1);
    ASSERT_EQ(DemState(icons).serials, (std::array<int32_t, 6>{5, 5, 5, 5, 5, 5}));

    // Only the arms' bit changes: the arm part replaces the set form.
    slots[4] = EquipPlaceItem{6, arm.id, 1, &arm};
    // For the part slots the bit number is the slot index itself, unlike the place mask of
    // LayEquipIcons. Bits 0 to 3 are not set, yet icons 0 to 3 must be cleared, because their
    // cover came from slot 4.
    LayDemPartIcons(icons, slots, 1 << 4);
    EXPECT_EQ(DemState(icons).serials, (std::array<int32_t, 6>{0, 0, 0, 0, 6, 6})) << "no stale cover over the other parts";

    slots[4] = EquipPlaceItem{5, setForm.id, 1, &setForm};
    LayDemPartIcons(icons, slots, -1);
    slots[4] = EquipPlaceItem{};
    LayDemPartIcons(icons, slots, -1);
    EXPECT_EQ(DemState(icons).serials, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
    for (const EquipIconView& v : icons) {
        // Clearing must also undo what the cover set. Otherwise an icon would stay marked as a
        // mirror, with dragging off, after the set form is gone.
        EXPECT_EQ(v.mirrorOf, -1);
        EXPECT_TRUE(v.dragEnabled);
    }
}

TEST(DemPartPlaces, ASlotOutsideTheMaskKeepsItsIcon) {
    const ItemMasterRecord head = Master(6968, 126), other = Master(6960, 126);
    DemSlots slots{};
    slots[0] = EquipPlaceItem{1, head.id, 1, &head};
    DemIcons icons{};
    LayDemPartIcons(icons, slots, -1);
    slots[0] = EquipPlaceItem{7, other.id, 1, &other};
    // Bit 1 is the body's, so the head part swapped in slot 0 goes unnoticed and icon 0 keeps
    // serial 1 until a call with bit 0 brings in 7.
    LayDemPartIcons(icons, slots, 1 << 1);
    EXPECT_EQ(icons[0].serial, 1) << "bit 0 is not in the mask";
    LayDemPartIcons(icons, slots, 1 << 0);
    EXPECT_EQ(icons[0].serial, 7);
}
