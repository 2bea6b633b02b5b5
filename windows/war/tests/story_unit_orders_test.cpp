// The unit window's orders, the order menu's choice and the move window's
// target: what each click sends, the pending flag, the down and minimap
// refusals, a failed send; the menu placement, the move area, and the
// members' looks and title count.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "game/story_unit_state.h"
#include "services/log/log_lines.h"
#include "windows/war/story_field.h"
#include "windows/war/story_unit_orders.h"
#include "windows/war/tests/war_window_fixture.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr char kOrderTexts[] =
    "GAME_STORYFIELDUNIT_ERRMSG_DEAD,\"the unit is down\"\n"
    "GAME_MINIMAP_OPENERROR,\"no minimap\"\n";

// Replaces the sends with recorders, so a test sees what would go out without a connection. An
// entry in sent is the request id followed by its arguments.
class StoryUnitOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.Open(kOrderTexts);
        ClearChatLogLines();
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        StoryUnitSends& s = GetStoryUnitSends();
        // The recorders hold a pointer to this fixture. TearDown has to reset the sends, or a
        // later call would reach a destroyed object.
        s.order = [this](int32_t u, int32_t r, int32_t b, int32_t m) { return Record({9154, u, r, b, m}); };
        s.revive = [this](int32_t u) { return Record({9159, u}); };
        s.moveTarget = [this](int32_t u, int32_t x, int32_t y) { return Record({9156, u, x, y}); };
        // Unit 0 has one healthy, one weak and one fallen member, unit 1 is unhurt, and unit 2
        // gets no status on purpose: the refusal tests need a unit without one.
        StoryUnitState::Get().UpdateUnitStatus(0, {}, 1, 10, 20, {100, 26, 0});
        StoryUnitState::Get().UpdateUnitStatus(1, {}, 1, 11, 21, {100, 100, 100});
        GetStoryFieldState().unit.Open();
        ASSERT_TRUE(GetStoryFieldState().unit.IsOpen());
    }
    void TearDown() override {
        GetStoryFieldState().unit.Close();
        desktop_.Close();
        ResetStoryUnitSends();
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        GetTextTable().Clear();
        ClearChatLogLines();
    }
    // Answers like a real send, 0 for sent and -1 for failed. A failed send is not recorded, so
    // sent holds successful requests only.
    int32_t Record(std::vector<int32_t> r) {
        if (failSends) return -1;
        sent.push_back(std::move(r));
        return 0;
    }
    static std::vector<std::u16string> Log() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        // Emptying the log after copying makes each call return just the lines written since the
        // call before.
        ClearChatLogLines();
        return out;
    }
    // Stands in for the server's answer, which frees the window for the next request.
    static void Answered() { GetStoryFieldState().unit.pending = false; }
    WarTestDesktop desktop_;
    std::vector<std::vector<int32_t>> sent;
    bool failSends = false;
};

TEST_F(StoryUnitOrdersTest, ButtonsSendTheNextModesOneRequestAtATime) {
    StoryUnitState& state = StoryUnitState::Get();
    // Reaction 2, battle 1, follow 1. Sending does not change these stored modes, so each request
    // below starts from them again.
    state.SetUnitOrder(0, 2, 1, 1);
    // An empty context is enough here, because these buttons do not need the minimap or the move
    // window.
    const StoryUnitCommandContext none;
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitReactionId, none), 1);
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9154, 0, 0, 1, 1})) << "reaction 2 wraps to 0";
    EXPECT_TRUE(GetStoryFieldState().unit.pending);
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitBattleId, none), 0) << "the first has no answer yet";
    EXPECT_EQ(sent.size(), 1u);
    Answered();
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitBattleId, none), 1);
    // Battle goes from 1 to 2 while reaction is still 2: the wrapped 0 was requested but never
    // stored.
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9154, 0, 2, 2, 1}));
    Answered();
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitFollowId, none), 1);
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9154, 0, 2, 1, 0}));
    Answered();
    // The button ids of one kind are consecutive by unit, so the base id + 2 addresses unit 2.
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitReactionId + 2, none), 0) << "unit 2 has no status";
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitMenuId, none), 0);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(StoryUnitOrdersTest, DownUnitsAndTheMinimapRefuse) {
    StoryUnitState& state = StoryUnitState::Get();
    // A running countdown is what makes unit 1 count as down.
    state.SetReviveCountdown(1, 9);
    int32_t moveWnd = -1;
    bool minimap = true;
    // Both callbacks capture by reference, so changing minimap later changes the context's answer,
    // and moveWnd keeps the unit the move window was opened for.
    const StoryUnitCommandContext context{[&] { return minimap; }, [&](int32_t u) { moveWnd = u; }};
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitFollowId + 1, context), 0);
    EXPECT_EQ(Log(), (std::vector<std::u16string>{u"That unit is down."}));
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitReviveId + 1, context), 1) << "revive has no check";
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9159, 1}));
    Answered();
    minimap = false;
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitPointId, context), 0);
    EXPECT_EQ(Log(), (std::vector<std::u16string>{u"no minimap"}));
    minimap = true;
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitPointId, context), 1);
    // Unit 0 has no order set in this test, so reaction and battle go out as 0 and just the last
    // mode becomes 1.
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9154, 0, 0, 0, 1}));
    EXPECT_EQ(moveWnd, 0);
    Answered();
    failSends = true;
    EXPECT_EQ(RunStoryUnitCommand(kStoryUnitReactionId, context), 0);
    EXPECT_FALSE(GetStoryFieldState().unit.pending) << "nothing went out: the window stays usable";
}

TEST_F(StoryUnitOrdersTest, MenuChoiceAndPlacement) {
    StoryUnitState::Get().SetUnitOrder(1, 1, 2, 0);
    // The arguments are unit, kind and value. Kind 1 is battle, so battle 2 becomes 0 and reaction
    // 1 stays; kind 0 below sets the reaction.
    EXPECT_EQ(RunStoryUnitMenuChoice(1, 1, 0), 1);
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9154, 1, 1, 0, 0}));
    EXPECT_EQ(RunStoryUnitMenuChoice(1, 0, 2), 0) << "pending";
    Answered();
    EXPECT_EQ(RunStoryUnitMenuChoice(1, 0, 2), 1);
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9154, 1, 2, 2, 0}));
    Answered();
    EXPECT_EQ(RunStoryUnitMenuChoice(2, 0, 1), 0) << "no status";
    GetStoryFieldState().unit.Close();
    EXPECT_EQ(RunStoryUnitMenuChoice(1, 0, 1), 0) << "the unit window is closed";

    const platform::Rect desktop{0, 0, 800, 600};
    const platform::Rect menu{0, 0, 90, 30};
    // At the pointer the menu would end at 880 and 620, so it is pushed back to 800 - 90 = 710 and
    // 600 - 30 = 570.
    EXPECT_EQ(PlaceStoryUnitMenu(menu, 790, 590, desktop), (platform::Rect{710, 570, 800, 600}));
    EXPECT_EQ(PlaceStoryUnitMenu(menu, 4, 6, desktop), (platform::Rect{4, 6, 94, 36}));
}

TEST_F(StoryUnitOrdersTest, MoveTargetsOnTheMapImage) {
    const StoryMoveArea area = FitStoryMoveArea(100, 60, 100, 60);
    EXPECT_EQ(area.area, 128);
    // The image is centred in the square: (128 - 100) / 2 = 14 across and (128 - 60) / 2 = 34
    // down.
    EXPECT_EQ(area.offsetX, 14);
    EXPECT_EQ(area.offsetY, 34);
    EXPECT_EQ(FitStoryMoveArea(200, 60, 300, 60).offsetX, 0) << "never negative";
    // The image's first column is 5 + 14 = 19, so 18 just misses it. The height of 60 would have
    // been valid.
    EXPECT_EQ(RunStoryMoveClick(1, area, 5 + 14 - 1, 60, 100, 60), 0) << "in the black border";
    EXPECT_EQ(RunStoryMoveClick(1, area, 5 + 14 + 30, 16 + 34 + 7, 100, 60), 1);
    // The window offset and the border are taken off again: 49 - 5 - 14 = 30 and 57 - 16 - 34 = 7.
    EXPECT_EQ(sent.back(), (std::vector<int32_t>{9156, 1, 30, 7}));
    // The point itself is on the image, at 21 and 10, so the refusal comes from the pending
    // request alone.
    EXPECT_EQ(RunStoryMoveClick(1, area, 40, 60, 100, 60), 0) << "the first target waits for its answer";
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(StoryUnitOrdersTest, MembersLooksAndTheTitleCount) {
    StoryUnitState& state = StoryUnitState::Get();
    // Three places belong to each unit, so index 3 is the first place of unit 1.
    const int32_t ids[] = {0, 0, 0, 55, 0, 0};
    state.SetFormation(ids, nullptr, nullptr, 6);
    const StoryUnitTypeMembers first{{{70, 1, 0, 0}, {71, 2, 0, 0}, {72, 3, 0, 0}}};
    const StoryUnitTypeMembers second{{{0, 0, 2, 0}, {0, 0, 2, 0}, {73, 4, 0, 1}}};
    // Null stands for a unit without a type; the count has to cope with it.
    const auto typeOf = [&](int32_t unit) -> const StoryUnitTypeMembers* {
        return unit == 0 ? &first : unit == 1 ? &second : nullptr;
    };
    const StoryUnitCount count = CountStoryUnitMembers(state, typeOf, 0);
    EXPECT_EQ(count.total, 3 + 2) << "unit 1: its formation member and its own member";
    // Unit 0 loses its member with health 0, and both members of unit 1 live.
    EXPECT_EQ(count.alive, 2 + 2);
    EXPECT_TRUE(count.members[0].leader);
    EXPECT_FALSE(count.members[1].leader);
    EXPECT_EQ(count.members[1].damageImage, kStoryUnitDamageLight) << "health 26";
    EXPECT_EQ(count.members[1].barSprite, kStoryUnitBarMiddle);
    EXPECT_EQ(count.members[2].damageImage, kStoryUnitDamageDown);
    EXPECT_FALSE(count.members[2].alive);
    EXPECT_FALSE(count.members[4].exists) << "an empty formation slot";
    EXPECT_TRUE(count.members[3].leader);
    EXPECT_EQ(count.members[3].damageImage, 0);
    // With 2 as the last argument the leader marks and damage images stay unset, even for the
    // fallen member 2.
    const StoryUnitCount caption = CountStoryUnitMembers(state, typeOf, 2);
    EXPECT_FALSE(caption.members[0].leader);
    EXPECT_EQ(caption.members[2].damageImage, 0);
    // With 2 the heights add up, 40 + 70 = 110; with 0 the 40 falls away.
    EXPECT_EQ(StoryUnitWndHeight(2, 40, 70), 110);
    EXPECT_EQ(StoryUnitWndHeight(0, 40, 70), 70);
}

}  // namespace
