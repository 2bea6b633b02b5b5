// The server's character commands of an event, from the realm's record
// through the event queue to the character: they wait for their turn behind
// a running fade and then play the motion, turn, change the face, show the
// expression, hide the own player, put the line of speech over the speaker
// and show the theater schedule.
#include <gtest/gtest.h>

#include <memory>

#include "app/event_world.h"
#include "chara/event_tasks.h"
#include "game/chat_balloons.h"
#include "game/server_events.h"
#include "protocol/tests/own_player_fixture.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/social_records.h"
#include "windows/minigame/theater_list.h"

namespace {

using own_player_test::kOtherId;
using own_player_test::kOwnId;
using realm::GameRecordWriter;

// A world of the shell whose fade runs until the test ends it.
struct FadingShellWorld : ShellEventWorld {
    // Tests write this through world_: 1 stands for a running fade and 0 for none.
    int32_t fadeMode = 0;
    int32_t FadeMode() override { return fadeMode; }
};

// Puts a world with a controllable fade in place of the current one and places the own player and
// one other character. Records are only queued by Parse; ProcessDeferredEvents then carries them
// out.
class EventCharaCommandsTest : public own_player_test::Fixture {
protected:
    EventCharaCommandsTest() : Fixture("GAME_THEATER_TITLE,\"Theater\"\n") {}
    void SetUp() override {
        Fixture::SetUp();
        auto world = std::make_unique<FadingShellWorld>();
        // Ownership moves into SetEventWorld on the next line, so the plain pointer is taken
        // first. It may be used only until TearDown puts the previous world back.
        world_ = world.get();
        previous_ = SetEventWorld(std::move(world));
        ClearEventTaskList();
        ClearChatBalloons();
        CloseTheaterListWnd();
        me_ = EnterOwnPlayer();
        other_ = PlaceOtherPlayer();
    }
    void TearDown() override {
        ClearEventTaskList();
        ClearChatBalloons();
        CloseTheaterListWnd();
        SetEventWorld(std::move(previous_));
        Fixture::TearDown();
    }
    // A fade command while a fade runs waits first in the queue, and the
    // commands behind it wait too.
    void HoldTheQueueWithAFade() {
        // The fade must count as running before the queue is processed, or the fade command would
        // not wait and would hold nothing back.
        world_->fadeMode = 1;
        ASSERT_EQ(Parse(realm::EventFadeRecord(0, 0, 0, 300, 0)), 0);
    }
    FadingShellWorld* world_ = nullptr;
    std::unique_ptr<EventWorld> previous_;
    CMyPlayerChara* me_ = nullptr;
    CPlayer* other_ = nullptr;
};

// Four commands are queued behind a fade and checked twice, once while it runs and once after it
// ended. Motion and expression are then sent alone, because in the first batch the expression
// command came after the motion.
TEST_F(EventCharaCommandsTest, MotionTurnFaceAndExpressionWaitForTheirTurnThenChangeTheCharacter) {
    ASSERT_NE(me_, nullptr);
    ASSERT_NE(other_, nullptr);
    // A known start direction makes the later turn to 270 visible.
    other_->SetCharaDirection(0.0f, false);
    HoldTheQueueWithAFade();
    ASSERT_EQ(Parse(GameRecordWriter(4636).U32(kOtherId).U16(77).U8(1).U32(15).U8(1).Record()), 0);
    ASSERT_EQ(Parse(GameRecordWriter(4670).U32(kOtherId).U16(270).U8(1).Record()), 0);
    // The value -3 travels as 0xFFFD in 16 bits and has to come out negative again.
    ASSERT_EQ(Parse(GameRecordWriter(7415).U32(kOtherId).U16(static_cast<uint16_t>(-3)).Record()), 0);
    ASSERT_EQ(Parse(GameRecordWriter(7436).U32(kOtherId).U8(4).U8(1).U8(1).Record()), 0);
    ProcessDeferredEvents();
    // Five are waiting: the fade itself and the four commands.
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 5u) << "behind the fade";
    EXPECT_FLOAT_EQ(other_->GetDirection(), 0.0f);
    EXPECT_NE(other_->GetBaseInfo().expression, 4);

    world_->fadeMode = 0;
    // With the fade over, a single call works off the whole queue.
    ProcessDeferredEvents();
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
    EXPECT_FLOAT_EQ(other_->GetDirection(), 270.0f);
    EXPECT_EQ(other_->GetBaseInfo().face, -3) << "the face is a signed value";
    EXPECT_EQ(other_->GetBaseInfo().expression, 4);

    // The motion command, alone now: its speed in tenths.
    ASSERT_EQ(Parse(GameRecordWriter(4636).U32(kOtherId).U16(77).U8(1).U32(25).U8(1).Record()), 0);
    ProcessDeferredEvents();
    EXPECT_FLOAT_EQ(other_->GetMotionSpeed(), 2.5f);
    // No expression motion: the character stands idle again.
    ASSERT_EQ(Parse(GameRecordWriter(7436).U32(kOtherId).U8(2).U8(1).U8(1).Record()), 0);
    ProcessDeferredEvents();
    EXPECT_EQ(other_->GetMotion(), 1);
    EXPECT_TRUE(other_->IsMotionLooping());
}

// The first value is a scope and the second the hidden flag. Scopes 1 and 0 both act on the own
// player, while scope 2 leaves the state as it was.
TEST_F(EventCharaCommandsTest, TheOwnPlayerIsHiddenForTheSceneAndShownAgain) {
    ASSERT_NE(me_, nullptr);
    ASSERT_EQ(Parse(realm::EventHidePlayerRecord(1, 1)), 0);
    ProcessDeferredEvents();
    EXPECT_TRUE(me_->IsHiddenByState());
    ASSERT_EQ(Parse(realm::EventHidePlayerRecord(2, 0)), 0);
    ProcessDeferredEvents();
    EXPECT_TRUE(me_->IsHiddenByState()) << "scope 2 changes nothing";
    ASSERT_EQ(Parse(realm::EventHidePlayerRecord(0, 0)), 0);
    ProcessDeferredEvents();
    EXPECT_FALSE(me_->IsHiddenByState());
}

// Each line of speech becomes a task that waits for its delay and only then looks for its speaker.
TEST_F(EventCharaCommandsTest, TheEventChatSpeaksOverItsCharacterAfterItsDelay) {
    ASSERT_NE(other_, nullptr);
    ASSERT_EQ(Parse(realm::BlowTextRecord(kOtherId, "Over here!", 100, 3000)), 0);
    // No character has this id. With no delay the task is due in the first step and ends without a
    // balloon.
    ASSERT_EQ(Parse(realm::BlowTextRecord(kOwnId + 999, "Nobody", 0, 3000)), 0);
    ProcessDeferredEvents();
    ASSERT_EQ(GetEventTaskList().size(), 2u);
    const int32_t before = GetChatBalloonCount();
    // The delay is 100 ms: after 0.05 s only 50 ms have passed, and the next 0.06 s bring it to
    // 110 ms.
    EventTaskExec(0.05f);
    EXPECT_EQ(GetEventTaskList().size(), 1u) << "the speaker that is not there ends silently";
    EXPECT_EQ(GetChatBalloonCount(), before);
    EventTaskExec(0.06f);
    EXPECT_TRUE(GetEventTaskList().empty());
    EXPECT_EQ(GetChatBalloonCount(), before + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"Over here!");
}

// Entries are collected as they come in and are trimmed and sorted only when the ready record
// names the list that was announced, here list 3 with key limit 40.
TEST_F(EventCharaCommandsTest, TheTheaterScheduleShowsTrimmedAndSortedWhenItsListIsReady) {
    ASSERT_EQ(Parse(realm::TheaterListRecord(3, 40)), 0);
    // The keys come out of order, and 50 lies over the limit, so both sorting and trimming have
    // something to do.
    for (uint32_t key : {30u, 10u, 50u, 20u}) {
        ASSERT_EQ(Parse(realm::TheaterEntryRecord(key, 7, "Play", "Act " + std::to_string(key))), 0);
    }
    // Key 10 is known already, so the entry is replaced and the count stays at 4.
    ASSERT_EQ(Parse(realm::TheaterEntryRecord(10, 8, "Play", "Prologue")), 0);
    const TheaterListModel& list = CTheaterListWnd::Instance().Model();
    EXPECT_EQ(list.Count(), 4);
    ASSERT_EQ(Parse(realm::TheaterReadyRecord(4)), 0);
    ProcessDeferredEvents();
    EXPECT_EQ(list.Count(), 4) << "another list: nothing trimmed";
    ASSERT_EQ(Parse(realm::TheaterReadyRecord(3)), 0);
    ProcessDeferredEvents();
    // This has to be fatal, since the iterator below steps through three entries.
    ASSERT_EQ(list.Count(), 3) << "the key limit 40 drops 50";
    auto it = list.Entries().begin();
    EXPECT_EQ(it->second, u"Prologue") << "key 10 replaced in place";
    EXPECT_EQ(it->itemId, 8);
    EXPECT_EQ((++it)->key, 20);
    EXPECT_EQ((++it)->key, 30);
    EXPECT_EQ(list.SortState(), 0);
}

}  // namespace
