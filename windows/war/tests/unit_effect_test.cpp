// The effect of a story unit: which effect three partners earn (the most
// conditions shared out one per member, the lowest id among equals), the
// line values by the members' sums and the target text.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "tools/unit_setting_samples.h"
#include "windows/war/unit_effect.h"

namespace {

// Race numbers, not the set numbers SetUp loads: birds are race 7 but set 2, humans race 2 but set
// 3. The effect rows below name sets, the members carry races.
constexpr int32_t kAnimal = 1, kBird = 7, kHuman = 2;

// Only the race varies between the test's partners, so a match or a miss can only come from it.
UnitPartnerKey PartnerOfRace(int32_t race) { return UnitPartnerKey{1, race, 0}; }

// Googletest builds a new fixture for each test, so rows loaded into tables_ end with the test.
// The text table is shared and has to be cleared by hand.
class UnitEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string texts = tools::UnitSettingSampleTexts() + "GAME_UNITSETTING_NO_EFFECT,\"No effect\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Sets: 1 animals, 2 birds, 3 humans.
        Load(&CStoryUnitContainer::LoadCombination, "1,ANIMAL\r\n2,BIRD\r\n3,HUMAN\r\n");
        // Ranges: 1 the first values 0..9, 2 the first values 0..20, 3 any.
        Load(&CStoryUnitContainer::LoadCondition,
             "1,-999,999,0,9,-999,999\r\n2,-999,999,0,20,-999,999\r\n3,-999,999,-999,999,-999,999\r\n");
    }
    void TearDown() override { GetTextTable().Clear(); }
    // The ASSERT here leaves only this helper: a failed load marks the test as failed, but its
    // remaining lines still run.
    void Load(bool (CStoryUnitContainer::*load)(const char*, size_t), const std::string& rows) {
        ASSERT_TRUE((tables_.*load)(rows.data(), rows.size()));
    }
    // value1 is the middle of three values, the one that ranges 1 and 2 limit. A default
    // UnitEffectMember stands for an empty slot.
    static UnitEffectMember Member(int32_t race, int32_t value1 = 0) {
        return UnitEffectMember{true, PartnerOfRace(race), 0, value1, 0};
    }

    CStoryUnitContainer tables_;
};

TEST_F(UnitEffectTest, TheEffectWithMoreConditionsOrTheLowerIdWins) {
    // After the name come up to three set numbers, one condition each, with 0 for none; the last
    // three columns are the effect's line numbers.
    Load(&CStoryUnitContainer::LoadEffect,
         "5,Two animals,1,1,0,0,0,0\r\n"
         "7,Animals and bird,1,2,1,0,0,0\r\n"
         "8,Also two animals,1,1,0,0,0,0\r\n"
         "9,Bird first,2,1,0,0,0,0\r\n");
    // In the fourth case effect 9 wants a bird, then an animal: the bird in slot 2 meets the first
    // condition and the animal in slot 1 the second. Effect 5 fails there for want of a second
    // animal.
    const auto animal = PartnerOfRace(kAnimal), bird = PartnerOfRace(kBird), human = PartnerOfRace(kHuman);
    struct Case {
        const char* name;
        UnitPartners partners;
        int32_t effect;
    } const cases[] = {
        {"three conditions beat two whatever the ids", {animal, animal, bird}, 7},
        {"the conditions are shared out in any order", {bird, animal, animal}, 7},
        {"equal counts: the lower id", {animal, animal, human}, 5},
        {"the bird's condition may go to the second member", {animal, bird, std::nullopt}, 9},
        {"nothing fits", {human, human, std::nullopt}, -1},
        {"members without partners satisfy nothing", {std::nullopt, std::nullopt, std::nullopt}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchUnitEffect(tables_, c.partners), c.effect) << c.name;
}

TEST_F(UnitEffectTest, AnEffectWithFewConditionsFitsASmallUnitAndNoConditionsFitAnyUnit) {
    Load(&CStoryUnitContainer::LoadEffect, "4,Lone wolf,1,0,0,0,0,0\r\n");
    EXPECT_EQ(MatchUnitEffect(tables_, {std::nullopt, PartnerOfRace(kAnimal), std::nullopt}), 4);
    // With every slot empty effect 4 cannot fit, so the answer 2 does not depend on whether its
    // row is still loaded.
    Load(&CStoryUnitContainer::LoadEffect, "2,Anyone,0,0,0,0,0,0\r\n");
    EXPECT_EQ(MatchUnitEffect(tables_, {std::nullopt, std::nullopt, std::nullopt}), 2);
}

// Effect 3 fits first but a later effect with more conditions fits too: the
// search goes on past effect 3 and the better effect wins.
TEST_F(UnitEffectTest, EffectThreeDoesNotEndTheSearch) {
    Load(&CStoryUnitContainer::LoadEffect, "3,One animal,1,0,0,0,0,0\r\n6,Two animals,1,1,0,0,0,0\r\n");
    EXPECT_EQ(MatchUnitEffect(tables_, {PartnerOfRace(kAnimal), PartnerOfRace(kAnimal), std::nullopt}), 6);
}

TEST_F(UnitEffectTest, TheLastHoldingRangeGivesTheLineValue) {
    // Pairs: range 1 -> 10, range 2 -> 20, absent range 9 -> 90, range 3 -> 30 (always), range 1 -> 40.
    Load(&CStoryUnitContainer::LoadEffectOne, "1,1,0,Attack +,5,1,10,2,20,9,90,3,30,1,40,0,0,0\r\n"
                                              "1,2,0,Guard +,5,1,10,2,20,0,0,0,0,0,0,0,0,0\r\n");
    EXPECT_EQ(GetEffectLineValue(tables_, 1, 1, 0, 5, 0), 40) << "ranges 1 and 2 and 3 hold: the fifth pair";
    // 15 misses range 1, so the fifth pair drops out; range 2 gives 20 and range 3 then replaces
    // it with 30.
    EXPECT_EQ(GetEffectLineValue(tables_, 1, 1, 0, 15, 0), 30) << "the fourth pair";
    EXPECT_EQ(GetEffectLineValue(tables_, 1, 2, 0, 15, 0), 20) << "the second pair";
    EXPECT_EQ(GetEffectLineValue(tables_, 1, 2, 0, 50, 0), 5) << "no range: the base value";
    // A missing line gives 0, not a base value.
    EXPECT_EQ(GetEffectLineValue(tables_, 2, 1, 0, 5, 0), 0) << "no line";
}

TEST_F(UnitEffectTest, TheDisplayShowsTheLinesUpToTheFirstMissingOneAndTheTargets) {
    Load(&CStoryUnitContainer::LoadEffect, "1,Pack hunt,1,1,0,1,2,3\r\n2,Sky watch,2,0,0,4,0,0\r\n");
    // Line 2 is missing: line 3 is not shown either.
    Load(&CStoryUnitContainer::LoadEffectOne, "7,1,0,Attack +,5,1,10,2,20,0,0,0,0,0,0,1,1,0\r\n"
                                              "7,3,0,Speed +,2,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n"
                                              "7,4,0,Sight +,1,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n");
    // Each 6 alone lies in range 1 and would give 10; only the sum of 12 leaves 0..9 and reaches
    // range 2's 20.
    UnitEffectMembers members{Member(kAnimal, 6), Member(kAnimal, 6), UnitEffectMember{}};
    StoryUnitEffectTexts texts = EvaluateUnitEffect(tables_, 7, members);
    EXPECT_EQ(texts.name, u"Pack hunt");
    EXPECT_EQ(texts.lines[0], u"Attack + 20") << "the first values add up to 12: range 2";
    EXPECT_EQ(texts.lines[1], u"");
    EXPECT_EQ(texts.lines[2], u"");
    EXPECT_EQ(texts.more, u"Player / Partner") << "flags 1 and 2";

    members = {Member(kBird), UnitEffectMember{}, UnitEffectMember{}};
    texts = EvaluateUnitEffect(tables_, 7, members);
    EXPECT_EQ(texts.name, u"Sky watch");
    EXPECT_EQ(texts.lines[0], u"Sight + 1");
    EXPECT_EQ(texts.more, u"Unit") << "flag 4 alone";

    members = {Member(kHuman), UnitEffectMember{}, UnitEffectMember{}};
    texts = EvaluateUnitEffect(tables_, 7, members);
    EXPECT_EQ(texts.name, u"No effect");
    EXPECT_EQ(texts.lines[0], u"");
    EXPECT_EQ(texts.more, u"");
}

TEST_F(UnitEffectTest, WithoutMembersOrOwnerThereIsNoEffect) {
    EXPECT_EQ(ComputeUnitEffect(1, nullptr).name, u"No effect");
    // The members are passed here, though empty, so the null check cannot be what answers; the -5
    // is put to the test.
    const UnitTriples none{};
    EXPECT_EQ(ComputeUnitEffect(-5, &none).name, u"No effect") << "neither a story field nor a capture";
}

}  // namespace
