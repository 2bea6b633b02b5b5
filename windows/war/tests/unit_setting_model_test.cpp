// The unit setting window's rules: one slot request at a time, swaps and
// moves, candidates, the undo chain on close, and the server's answers
// checked against what was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "windows/war/unit_setting_model.h"

namespace {

using Answer = UnitSettingModel::Answer;

struct SentSlot {
    int32_t unit, member, serial;
    bool operator==(const SentSlot&) const = default;
};

class UnitSettingModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model_.SetSender([this](int32_t unit, int32_t member, int32_t serial) {
            sent_.push_back({unit, member, serial});
            return sendResult_;
        });
        UnitSlotRules rules{};
        for (UnitSlotRule& r : rules) r = UnitSlotRule{true, 2, false};
        rules[5].memberKind = 0;  // a fixed member
        for (size_t s = 6; s < 9; ++s) rules[s].unitExists = false;  // no third unit
        model_.SetRules(rules);
        model_.Start({11, 12, 0, 13, 0, 0, 0, 0, 0});
    }
    // The server takes the last request as asked.
    Answer Accept() { return model_.OnAnswer(0, sent_.back().serial, 3, 4); }

    UnitSettingModel model_;
    std::vector<SentSlot> sent_;
    int32_t sendResult_ = 0;
};

TEST_F(UnitSettingModelTest, ASwapSendsTwoRequestsOneAfterTheOther) {
    ASSERT_TRUE(model_.DropMember(0, 1));
    EXPECT_EQ(sent_, (std::vector<SentSlot>{{0, 1, 11}}));
    EXPECT_FALSE(model_.DropMember(3, 0)) << "one request at a time";
    EXPECT_EQ(Accept(), Answer::kChanged);
    EXPECT_TRUE(model_.Pending()) << "the second half of the swap waits";
    EXPECT_EQ(sent_.back(), (SentSlot{0, 0, 12}));
    EXPECT_EQ(Accept(), Answer::kChanged);
    EXPECT_FALSE(model_.Pending());
    EXPECT_EQ(model_.Edited(), (UnitFormation{12, 11, 0, 13, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model_.ValuesOf(12).value1, 3);
}

TEST_F(UnitSettingModelTest, MovesRemovalsAndCandidates) {
    // A move into an empty slot: one request, the old slot empties with its answer.
    ASSERT_TRUE(model_.DropMember(3, 4));
    EXPECT_EQ(sent_.size(), 1u);
    Accept();
    EXPECT_EQ(model_.Edited(), (UnitFormation{11, 12, 0, 0, 13, 0, 0, 0, 0}));
    // Dragged outside every slot (or double-clicked): emptied.
    ASSERT_TRUE(model_.DropMember(4, -1));
    EXPECT_EQ(sent_.back(), (SentSlot{1, 1, 0}));
    Accept();
    EXPECT_EQ(model_.Edited()[4], 0);
    // A fixed slot or a slot without a unit takes nothing.
    EXPECT_FALSE(model_.DropCandidate(20, 5));
    EXPECT_FALSE(model_.DropCandidate(20, 7));
    EXPECT_FALSE(model_.DropMember(0, 5));
    // A member cannot stand in a second slot.
    EXPECT_FALSE(model_.DropCandidate(11, 2));
    EXPECT_FALSE(model_.UseCandidate(12));
    // A double-clicked candidate takes the first free editable slot.
    ASSERT_TRUE(model_.UseCandidate(20));
    EXPECT_EQ(sent_.back(), (SentSlot{0, 2, 20}));
    Accept();
    for (int32_t serial : {21, 22}) {
        ASSERT_TRUE(model_.UseCandidate(serial));
        Accept();
    }
    EXPECT_EQ(model_.Edited(), (UnitFormation{11, 12, 20, 21, 22, 0, 0, 0, 0}));
    const size_t before = sent_.size();
    EXPECT_FALSE(model_.UseCandidate(23)) << "slot 5 is fixed and the third unit does not exist";
    EXPECT_EQ(sent_.size(), before);
}

TEST_F(UnitSettingModelTest, TheUndoChainEmptiesThenRestoresInSlotOrder) {
    ASSERT_TRUE(model_.DropCandidate(30, 4));
    Accept();
    ASSERT_TRUE(model_.RemoveMember(0));
    Accept();
    sent_.clear();
    EXPECT_EQ(model_.StartUndo(), Answer::kUndoing);
    EXPECT_TRUE(model_.Closing());
    EXPECT_FALSE(model_.DropCandidate(31, 2)) << "nothing else while undoing";
    while (model_.OnAnswer(7, 0, 0, 0) == Answer::kUndoing) {
    }
    EXPECT_FALSE(model_.Closing());
    EXPECT_EQ(sent_, (std::vector<SentSlot>{{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 11}, {0, 1, 12}, {1, 0, 13}}));
}

TEST_F(UnitSettingModelTest, NothingToUndoGivesTheOwnerBackAtOnce) {
    model_.Start(UnitFormation{});
    EXPECT_EQ(model_.StartUndo(), Answer::kUndone);
    EXPECT_TRUE(sent_.empty());
}

// Closing while a change waits: the change's answer comes first, then the
// chain, so the change cannot slip past the undo lists.
TEST_F(UnitSettingModelTest, ClosingWhileARequestWaitsUndoesThatChangeToo) {
    ASSERT_TRUE(model_.DropCandidate(30, 4));
    EXPECT_EQ(model_.StartUndo(), Answer::kIgnored);
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_EQ(Accept(), Answer::kUndoing);
    EXPECT_EQ(sent_.back(), (SentSlot{0, 0, 0}));
    std::vector<SentSlot> chain{sent_.back()};
    while (model_.OnAnswer(0, 0, 0, 0) == Answer::kUndoing) chain.push_back(sent_.back());
    EXPECT_NE(std::find(chain.begin(), chain.end(), SentSlot{1, 1, 0}), chain.end()) << "slot 4 emptied";
}

TEST_F(UnitSettingModelTest, RefusalsAndStrayAnswersChangeNothing) {
    EXPECT_EQ(model_.OnAnswer(0, 99, 0, 0), Answer::kIgnored) << "nothing was asked";
    EXPECT_EQ(model_.Edited()[0], 11);
    // A refused swap stops after its first half.
    ASSERT_TRUE(model_.DropMember(0, 3));
    EXPECT_EQ(model_.OnAnswer(-1, 11, 0, 0), Answer::kRefused);
    EXPECT_FALSE(model_.Pending());
    EXPECT_EQ(sent_.size(), 1u);
    // Another failure code also ends the swap: the next answer starts no second half.
    ASSERT_TRUE(model_.DropMember(0, 3));
    EXPECT_EQ(model_.OnAnswer(2, 0, 0, 0), Answer::kIgnored);
    ASSERT_TRUE(model_.DropCandidate(40, 2));
    Accept();
    EXPECT_FALSE(model_.Pending());
    EXPECT_EQ(model_.Edited(), (UnitFormation{11, 12, 40, 13, 0, 0, 0, 0, 0}));
}

TEST_F(UnitSettingModelTest, AFailedSendLeavesTheWindowUsable) {
    sendResult_ = -1;
    EXPECT_FALSE(model_.DropMember(0, 1));
    EXPECT_FALSE(model_.Pending());
    sendResult_ = 0;
    ASSERT_TRUE(model_.DropMember(0, 4));
    Accept();
    EXPECT_EQ(model_.Edited(), (UnitFormation{0, 12, 0, 13, 11, 0, 0, 0, 0}));
}

TEST_F(UnitSettingModelTest, LostMembersAreClearedOneAtATime) {
    EXPECT_TRUE(model_.ClearLostMember(1));
    EXPECT_FALSE(model_.ClearLostMember(3)) << "waits for the first answer";
    Accept();
    EXPECT_EQ(model_.Edited()[1], 0);
    EXPECT_EQ(model_.FindInvalidSlot([](int32_t serial) { return serial != 13; }), 3);
    EXPECT_EQ(model_.FindInvalidSlot([](int32_t) { return true; }), -1);
}

}  // namespace
