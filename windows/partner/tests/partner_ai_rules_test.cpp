// The partner AI rules: which cubes a partner may use, the targets a skill
// accepts, moving and switching rules, dragging cubes between rules, taking
// a discarded cube out and the arrays a save carries.
#include <gtest/gtest.h>

#include "windows/partner/partner_ai_rules.h"

namespace {

// Sets only the type and the editable flag. Rank, trust, state and partner type keep the defaults
// of ActcubeFacts, which let Cube(0) pass as a condition, so a test adds just the requirement it
// is about.
ActcubeFacts Cube(int32_t type, bool editable = false) {
    ActcubeFacts f;
    f.type = type;
    f.editable = editable;
    return f;
}

// The arguments run condition, action, value, target index, seconds, enabled, and -1 in either of
// the first two is an empty cell. Slot(11, 21, 40, 2, 6) is condition 11 with value 40 and target
// index 2, and action 21 with 6 seconds, switched off.
PartnerAISlot Slot(int16_t condition, int16_t action, int32_t value = 0, int32_t target = 0, int16_t seconds = 0,
                   uint8_t enabled = 0) {
    PartnerAISlot s;
    s.condition = condition;
    s.action = action;
    s.value = value;
    s.targetIndex = target;
    s.seconds = seconds;
    s.enabled = enabled;
    return s;
}

// Kind 0 asks for a condition (type 0), kind 1 for an action (type 1 or 2). Only rank and trust
// have an error code of their own, 1 and 2; the other refusals leave 0 like a success, so a caller
// has to read the return value too.
TEST(PartnerAIRules, ACubeNeedsItsKindRankTrustStateAndPartnerType) {
    struct Case {
        const char* what;
        ActcubeFacts cube;
        int32_t kind;
        bool usable;
        int32_t error;
    };
    ActcubeFacts rank = Cube(1);
    rank.requiredRank = 30;
    ActcubeFacts trust = Cube(2);
    trust.requiredReliance = 4;
    ActcubeFacts state = Cube(0);
    state.requiredState = 1;
    ActcubeFacts otherType = Cube(1);
    otherType.partnerType = 7;
    ActcubeFacts ownType = Cube(1);
    ownType.partnerType = 2;
    // In order: rank 23, partner type 2, trust 3, state 0.
    const PartnerCubeFacts partner{23, 2, 3, 0};
    const Case cases[] = {
        {"a condition as a condition", Cube(0), 0, true, 0},
        {"a condition as an action", Cube(0), 1, false, 0},
        {"type 2 is an action", Cube(2), 1, true, 0},
        {"an action as a condition", Cube(1), 0, false, 0},
        {"type 3 is no rule's", Cube(3), 0, false, 0},
        {"rank 23 below 30", rank, 1, false, 1},
        {"trust 3 below 4", trust, 1, false, 2},
        {"not transformed", state, 0, false, 0},
        {"another partner type", otherType, 1, false, 0},
        {"the partner's own type", ownType, 1, true, 0},
    };
    for (const Case& c : cases) {
        // -5 is none of the expected codes, so the check also proves that the error is written
        // when the cube is usable.
        int32_t error = -5;
        EXPECT_EQ(CanUseActcube(c.cube, partner, c.kind, &error), c.usable) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// The mask has bit 1 << code set for each accepted code, not for each index. Index 1 is code 2 and
// so bit 0x4.
TEST(PartnerAIRules, TargetsFollowTheSkillsTargetTypeAndFlags) {
    // Target index -> code: 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 3.
    EXPECT_EQ(AllowedTargetMask(1, 0xFFFF), 0x4u) << "only code 2";
    EXPECT_EQ(TargetWarning(0x4, 1), 0);
    // Index 3 is code 3, bit 0x8, which 0x4 lacks, hence the warning.
    EXPECT_EQ(TargetWarning(0x4, 3), 1);
    // 0x16 is bits 1, 2 and 4: target indices 0, 1 and 2, but not 3.
    EXPECT_EQ(AllowedTargetMask(2, 0x40), 0x16u);
    EXPECT_EQ(AllowedTargetMask(3, 0x10), 0x8u) << "code 3 only with 0x10";
    EXPECT_EQ(TargetWarning(AllowedTargetMask(3, 0x40), 3), 1);
    EXPECT_EQ(TargetWarning(AllowedTargetMask(3, 0x50), 3), 0);
    EXPECT_EQ(AllowedTargetMask(4, 0x200), 0x12u);
    EXPECT_EQ(AllowedTargetMask(5, 0x40), 0u);
    EXPECT_EQ(AllowedTargetMask(0, 0x40), 0u);
}

// The bool of MoveAISlot is the direction, true for down, and the last argument is the number of
// usable rules. A move swaps two neighbours, so the empty rule 0 ends up in place 1.
TEST(PartnerAIRules, RulesMoveWithinTheUsableOnesAndSwitchOnlyWithBothCubes) {
    PartnerAISet set;
    set.slots[1] = Slot(5, 6);
    set.slots[2] = Slot(7, -1);
    EXPECT_FALSE(MoveAISlot(&set, 0, false, 3)) << "nothing above the first";
    EXPECT_FALSE(MoveAISlot(&set, 2, true, 3)) << "the usable count is 3";
    EXPECT_TRUE(MoveAISlot(&set, 1, false, 3));
    EXPECT_EQ(set.slots[0].condition, 5);
    EXPECT_EQ(set.slots[1].condition, -1);
    // Rule 0 now holds condition 5 and action 6, the pair it needs to be switched on.
    EXPECT_TRUE(ToggleAISlot(&set, 0));
    EXPECT_EQ(set.slots[0].enabled, 1);
    EXPECT_FALSE(ToggleAISlot(&set, 2)) << "a condition only";
    EXPECT_EQ(set.slots[2].enabled, 0);
    // The index wraps within 0..3: one step back from 0 gives 3, one step on from 3 gives 0.
    StepAITarget(&set, 0, -1);
    EXPECT_EQ(set.slots[0].targetIndex, 3);
    StepAITarget(&set, 0, 1);
    EXPECT_EQ(set.slots[0].targetIndex, 0);
}

// DropRowCube takes the source rule, whether the action cell is dragged, and the rule dropped on.
// It returns -1 when the drop is carried out, otherwise the error code of the refusal.
TEST(PartnerAIRules, DraggedCubesFillSwapOrLeaveTheirRules) {
    const PartnerCubeFacts partner{10, 1, 5, 0};
    PartnerAISet set;
    set.slots[0] = Slot(11, 21, 40, 2, 6);
    set.slots[1] = Slot(12, 22, 70, 3, 9);
    const ActcubeFacts editable = Cube(0, true), fixed = Cube(0, false);

    PartnerAISet swapped = set;  // two editable conditions swap their values and targets
    EXPECT_EQ(DropRowCube(&swapped, 0, false, 1, editable, &editable, partner), -1);
    EXPECT_EQ(swapped.slots[1].condition, 11);
    EXPECT_EQ(swapped.slots[1].value, 40);
    EXPECT_EQ(swapped.slots[0].condition, 12);
    EXPECT_EQ(swapped.slots[0].value, 70);
    EXPECT_EQ(swapped.slots[0].targetIndex, 3);

    PartnerAISet mixed = set;  // onto a condition without player values: the source slot gets none
    EXPECT_EQ(DropRowCube(&mixed, 0, false, 1, editable, &fixed, partner), -1);
    EXPECT_EQ(mixed.slots[0].value, 0);
    EXPECT_EQ(mixed.slots[0].targetIndex, 0);

    PartnerAISet into = set;  // into an empty rule
    EXPECT_EQ(DropRowCube(&into, 1, false, 4, editable, nullptr, partner), -1);
    EXPECT_EQ(into.slots[4].condition, 12);
    EXPECT_EQ(into.slots[4].value, 70);
    // Value and target index travel with the condition, the seconds belong to the action. So rule
    // 1 keeps action 22 and its 9 seconds while 70 and 3 go to rule 4.
    EXPECT_EQ(into.slots[1], Slot(-1, 22, 0, 0, 9));

    PartnerAISet actions = set;  // actions swap with their seconds
    EXPECT_EQ(DropRowCube(&actions, 0, true, 1, Cube(1), nullptr, partner), -1);
    EXPECT_EQ(actions.slots[1].action, 21);
    EXPECT_EQ(actions.slots[1].seconds, 6);
    EXPECT_EQ(actions.slots[0].seconds, 9);

    PartnerAISet out = set;  // outside every rule
    // A target rule of -1 removes the cube: the action and its seconds are cleared, the condition
    // stays.
    EXPECT_EQ(DropRowCube(&out, 0, true, -1, Cube(1), nullptr, partner), -1);
    EXPECT_EQ(out.slots[0].action, -1);
    EXPECT_EQ(out.slots[0].seconds, 0);
    EXPECT_EQ(out.slots[0].condition, 11);

    ActcubeFacts trusted = Cube(1);
    trusted.requiredReliance = 9;
    PartnerAISet refused = set;
    // The cube asks for trust 9 and the partner has 5, so the result is 2, the trust code of
    // CanUseActcube.
    EXPECT_EQ(DropRowCube(&refused, 0, true, 1, trusted, nullptr, partner), 2);
    EXPECT_EQ(refused.slots[0], set.slots[0]) << "a refused cube stays in its rule";

    PartnerAISet palette = set;  // a palette condition dropped on an action cell is the rule's condition
    EXPECT_EQ(DropPaletteCube(&palette, 1, 31, Cube(0), partner), -1);
    EXPECT_EQ(palette.slots[1].condition, 31);
    EXPECT_EQ(palette.slots[1].value, 70) << "the rule's other fields stay";
    // A type 3 cube fits neither cell and gives -2, apart from the -1 of a done drop and the
    // positive codes of an unmet requirement.
    EXPECT_EQ(DropPaletteCube(&palette, 1, 32, Cube(3), partner), -2);
    EXPECT_EQ(DropPaletteCube(&palette, 1, 33, trusted, partner), 2);
}

// The result speaks of the saved sets only, while the working sets are cleared in either case. The
// cube's type picks the cells that are searched: type 1 the actions, type 0 the conditions.
TEST(PartnerAIRules, ADiscardedCubeLeavesTheWorkingSetsAndMarksTheSavedOnes) {
    std::array<PartnerAISet, 2> working{}, saved{};
    working[0].slots[2] = Slot(7, 8, 50, 1, 3);
    working[1].slots[0] = Slot(9, 8);
    saved[1].slots[4] = Slot(1, 8);
    EXPECT_TRUE(RemoveLostCubeFromSets(&working, saved, 8, 1));
    // The 3 seconds go with action 8; value 50 and target index 1 stay with condition 7.
    EXPECT_EQ(working[0].slots[2], Slot(7, -1, 50, 1, 0));
    EXPECT_EQ(working[1].slots[0].action, -1);
    EXPECT_FALSE(RemoveLostCubeFromSets(&working, saved, 7, 0)) << "no saved rule used the condition";
    EXPECT_EQ(working[0].slots[2].condition, -1);
    EXPECT_FALSE(RemoveLostCubeFromSets(&working, saved, 8, 3)) << "a cube of type 3 changes nothing";
}

TEST(PartnerAIRules, ASaveCarriesTenElementsOfWhichOnlyTheUsableOnesCount) {
    PartnerAISet set;
    // All ten rules are filled and switched on, so anything copied from beyond the third would
    // show in the arrays.
    for (int16_t i = 0; i < 10; ++i) set.slots[static_cast<size_t>(i)] = Slot(static_cast<int16_t>(100 + i), 200, 300, 2, 4, 1);
    set.simpleMode = 6;
    const AISaveArrays a = BuildAISaveArrays(set, 3);
    EXPECT_EQ(a.conditions[2], 102);
    // 300 is 0x12C, so 0x2C, that is 44, is carried.
    EXPECT_EQ(a.values[0], 300 & 0xFF) << "the value's low byte";
    EXPECT_EQ(a.codes[0], 4) << "target index 2 is code 4";
    EXPECT_EQ(a.conditions[3], 0);
    EXPECT_EQ(a.actions[9], 0);
    // Bit i stands for rule i; three usable rules that are on give 1 + 2 + 4.
    EXPECT_EQ(a.mask, 0x7) << "bits 3..9 clear though those rules are on";
    EXPECT_EQ(a.simpleMode, 6);
}

TEST(PartnerAIRules, DescriptionsBreakLongStretchesOnlyInSmallAreas) {
    const std::u16string longLine(40, u'a');
    EXPECT_EQ(LayoutCubeDescription(u"one$Rtwo", 3), u"one\ntwo");
    // The 40 letters break after 32, leaving 8 on the next line, and the written $R then adds its
    // own break.
    EXPECT_EQ(LayoutCubeDescription(longLine + u"$Rb", 2), std::u16string(32, u'a') + u"\n" + std::u16string(8, u'a') + u"\nb");
    EXPECT_EQ(LayoutCubeDescription(longLine, 4), longLine) << "four lines leave the text as it is";
    EXPECT_EQ(LayoutCubeDescription(u"x", 0), u"");
}

}  // namespace
