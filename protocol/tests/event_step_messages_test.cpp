// Server event command records through the game receive table: the deferred
// events they queue (in order, with their data words), the steps run at once
// when the server asks for no wait, and the run's order with the reply 1566.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "chara/chara_mng_services.h"
#include "chara/event_tasks.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "field/camera_work.h"
#include "game/npc_talk_context.h"
#include "game/server_events.h"
#include "protocol/event_steps.h"
#include "protocol/game_support.h"
#include "protocol/tests/game_message_helpers.h"
#include "session/game_dispatch.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_peer.h"
#include "windows/guide/choice_window.h"
#include "windows/guide/login_stamp.h"
#include "protocol/tests/test_ids.h"

namespace {

using message_test::Lines;
using message_test::Parse;

using protocol_test::kOwnId;

// One waiting event in a form that can be compared: its type number and its data read as 32-bit
// words. The defaulted comparison lets a test check a whole queue with one EXPECT_EQ, so order,
// types and words are checked together. The tests feed server records through Parse, read the
// queue with Waiting, and in some cases run it with ProcessDeferredEvents to see what reaches the
// event world.
struct Queued {
    int32_t type;
    std::vector<int32_t> words;
    bool operator==(const Queued&) const = default;
};

// Stands in for the shell's event world and turns each call into one line of text, so a test can
// compare the calls and their order. Arguments without a name are left out of the line, so a
// change in the height or the repeat count of an effect would not show here.
struct RecordingWorld : EventWorld {
    // Read by the event run through FadeMode. A test sets it to 1 to make the run believe that a
    // fade is still going on, which holds back the next fade command and the events behind it.
    int32_t fadeMode = 0;
    std::vector<std::string> calls;
    int32_t FadeMode() override { return fadeMode; }
    void StartFade(int32_t mode, float, bool, int32_t) override { calls.push_back("fade " + std::to_string(mode)); }
    void PlayEffect(int32_t owner, int32_t effect, int32_t x, int32_t y, float, float scale, float speed, int32_t,
                    int32_t key, bool) override {
        // Scale and speed are written as whole numbers, times 100 and times 10, so the text does
        // not depend on how a float prints: scale 1.0 gives 100 and speed 2.5 gives 25.
        calls.push_back("effect " + std::to_string(owner) + " " + std::to_string(effect) + " " + std::to_string(x) +
                        " " + std::to_string(y) + " " + std::to_string(static_cast<int>(scale * 100)) + " " +
                        std::to_string(static_cast<int>(speed * 10)) + " " + std::to_string(key));
    }
    void RemoveOwnerEffects(int32_t a, int32_t b) override {
        calls.push_back("remove " + std::to_string(a) + " " + std::to_string(b));
    }
    void SendServerStopAck() override { calls.push_back("ack"); }
    void Command(int32_t code, const std::vector<int64_t>& values, const std::u16string&) override {
        std::string line = "command " + std::to_string(code);
        for (int64_t v : values) line += " " + std::to_string(v);
        calls.push_back(line);
    }
};

// Each test starts with the game tasks running, the own character entered, an empty queue and a
// RecordingWorld installed. Queue, choice table, stamp windows, motion flags and event world are
// shared by the whole process, so they are set back here and not left to the test before.
class EventStepMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGameTasks();
        realm::EnteringCharacter own;
        own.objectId = kOwnId;
        // Parse needs the tasks made above. The queue is reset after this record and not before
        // it, so that the tests count just the events of their own records.
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        GetDeferredEventQueue().Reset();
        CChoiceWin::ResetTable();
        GetLoginStampWindows() = LoginStampWindows{};
        SetPlayerMotionFlags(0, 0, 0);
        auto world = std::make_unique<RecordingWorld>();
        // The plain pointer is taken before the move, because SetEventWorld takes over the
        // ownership. It may be used just as long as this world stays installed.
        world_ = world.get();
        previous_ = SetEventWorld(std::move(world));
    }
    void TearDown() override {
        // The world that SetEventWorld hands back is dropped at once, which destroys the recorder
        // and ends the life of what world_ points to.
        SetEventWorld(std::move(previous_));
        GetDeferredEventQueue().Reset();
        SetPlayerMotionFlags(0, 0, 0);
        ReleaseMyPlayer();
        KillRootTask();
    }
    // The waiting events with their first `words` data words each.
    static std::vector<Queued> Waiting(size_t words) {
        // Walks the queue from front to back without removing anything, so a test can look and
        // then still run the events. With 0 words the result holds just the types, which is enough
        // to check that the queue is empty. The caller must keep 4 * words within an event's data;
        // the largest count asked for here is 11.
        std::vector<Queued> out;
        DeferredEventQueue& q = GetDeferredEventQueue();
        for (DeferredEvent* e = q.Front(); e; e = q.Next(e)) {
            Queued item{e->type, {}};
            for (size_t i = 0; i < words; ++i) {
                // The words are put together from bytes, low byte first, so no alignment of the
                // data is needed. The top byte is widened to unsigned first, as shifting a value
                // of 128 or more by 24 would not fit a signed int.
                const uint8_t* p = e->data + 4 * i;
                item.words.push_back(
                    static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24));
            }
            out.push_back(item);
        }
        return out;
    }
    // Does not own the world; the installed event world does.
    RecordingWorld* world_ = nullptr;
    // Holds the world that was installed before the test, from SetUp until TearDown gives it back.
    std::unique_ptr<EventWorld> previous_;
};

// Each of the 14 records queues exactly one event, in the order sent. Six words are compared for
// each, so the zeros at the end also show that no stray data follows the words an event uses.
TEST_F(EventStepMessagesTest, MusicFadeHideScaleVoiceAndTintQueueTheirWords) {
    const std::vector<std::vector<uint8_t>> records = {
        realm::EventMusicPlayRecord(12, 1, 2, 80),
        realm::EventWordsRecord(1517, {}),
        realm::EventWordsRecord(1518, {0}),
        realm::EventWordsRecord(1518, {5}),
        realm::EventFadeRecord(1, 3, 4, 500, 6),
        realm::EventFadeRecord(0, 0, 0, 0, 0),
        realm::EventHidePlayerRecord(1, 0),
        realm::EventWordsRecord(1569, {1, 2, 3, 4}),
        realm::EventVoiceRecord(77, 1),
        realm::EventWordsRecord(1571, {77}),
        realm::EventScreenTintRecord(1, 250, 1),
        realm::EventScreenTintRecord(1, 0, 2),
        realm::EventScreenTintRecord(0, 100, 1),
        realm::EventWordsRecord(1562, {}),
    };
    // A result of 0 does not show that a record had an effect, as records that are cut or over a
    // limit also give 0 in these tests. The proof is the queue compared below.
    for (const auto& r : records) EXPECT_EQ(Parse(r), 0);
    const int32_t own = kOwnId;
    // For type 7 the second word tells the action: 0 plays, 1 stops and 2 changes to the number
    // that follows. The fade turns its first argument 1 into word 2, and 0 into word 1. For the
    // tint, the third argument picks the colour word (1 and 2 give different ones), while a first
    // argument of 0 gives colour 0 but still passes its time of 100.
    const std::vector<Queued> expected = {
        {7, {own, 0, 12, 1, 2, 80}},
        {7, {own, 1, 0, 0, 0, 0}},
        {7, {own, 1, 0, 0, 0, 0}},  // a change to 0 stops like 1517
        {7, {own, 2, 5, 0, 0, 0}},
        {1, {own, 2, 3, 4, 500, 6}},
        {1, {own, 1, 0, 0, 0, 0}},
        {35, {own, 1, 0, 0, 0, 0}},
        {53, {1, 2, 3, 4, 0, 0}},
        {59, {77, 1, 0, 0, 0, 0}},
        {60, {77, 0, 0, 0, 0, 0}},
        {61, {static_cast<int32_t>(0xC4FFFFFFu), 250, 0, 0, 0, 0}},
        {61, {static_cast<int32_t>(0xC0C4972Fu), 0, 0, 0, 0, 0}},
        {61, {0, 100, 0, 0, 0, 0}},
        {49, {0, 0, 0, 0, 0, 0}},
    };
    EXPECT_EQ(Waiting(6), expected);
}

// A choice record does two things: it fills the table shared by the choice window at once, and it
// queues event 3 with the owner and the talk time in milliseconds. The parts below check the cut
// of long texts, missing flags, an empty list, a huge time and a list that is too long.
TEST_F(EventStepMessagesTest, ChoiceFillsTheTableAndQueuesTheWindowOnlyWithEntries) {
    realm::EventChoice choice;
    choice.title = "Which way?";
    // The 80 letters are longer than a slot, and the third text holds the wave dash U+301C in
    // UTF-8, which the text conversion turns into the fullwidth tilde U+FF5E.
    choice.entries = {"North", std::string(80, 'a'), "Go \xE3\x80\x9C on"};
    // Two flag bytes for three entries, so the last entry has none of its own.
    choice.flags = {1, 0};
    choice.caption = "cap";
    choice.option = 1;
    choice.talkSeconds = 15;
    EXPECT_EQ(Parse(realm::EventChoiceRecord(choice)), 0);
    const ChoiceTable& table = CChoiceWin::Table();
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.title, u"Which way?");
    EXPECT_EQ(table.caption, u"cap");
    EXPECT_TRUE(table.option);
    EXPECT_EQ(table.entries[0].text, u"North");
    EXPECT_EQ(table.entries[0].flag, 1);
    EXPECT_EQ(table.entries[1].text.size(), kChoiceTextChars - 1) << "an entry is cut to its slot";
    EXPECT_EQ(table.entries[2].flag, 0) << "an entry past the flag bytes has flag 0";
    EXPECT_EQ(table.entries[2].text, u"Go \uFF5E on");
    // 15 seconds become 15 * 1000 = 15000 milliseconds.
    EXPECT_EQ(Waiting(2), (std::vector<Queued>{{3, {static_cast<int32_t>(kOwnId), 15000}}}));

    GetDeferredEventQueue().Reset();
    choice.entries.clear();
    EXPECT_EQ(Parse(realm::EventChoiceRecord(choice)), 0);
    EXPECT_TRUE(Waiting(0).empty()) << "a choice without entries posts nothing";
    // The table is still replaced by the empty list, so old entries cannot be shown for a new
    // choice.
    EXPECT_TRUE(CChoiceWin::Table().entries.empty());

    choice.entries = {"a"};
    choice.talkSeconds = 0xFFFFFFFFu;
    EXPECT_EQ(Parse(realm::EventChoiceRecord(choice)), 0);
    // The seconds are limited before they are multiplied: 2147483 is the largest whole number of
    // seconds whose milliseconds fit a signed 32-bit word, which gives 2147483000.
    EXPECT_EQ(Waiting(2), (std::vector<Queued>{{3, {static_cast<int32_t>(kOwnId), 2147483000}}}))
        << "a huge talk time stays a positive millisecond count";
    GetDeferredEventQueue().Reset();

    choice.entries.assign(65, "x");
    EXPECT_EQ(Parse(realm::EventChoiceRecord(choice)), 0);
    // The fills so far are the full choice, the empty one and the one with the huge time. A fourth
    // would show that the record with 65 entries had reached the table.
    EXPECT_EQ(CChoiceWin::Table().fills, 3) << "65 entries are over the layout and dropped";
}

// The record's narrow fields are signed when they are widened: cell 255 becomes -1, height 0xFFFE
// becomes -2 and repeat 0xFF becomes -1. A speed of 0 or below is replaced by 10, while 25 is
// kept. The shown flag becomes the scale in percent, 100 or 0.
TEST_F(EventStepMessagesTest, EffectRecordWidensAndDefaultsItsValues) {
    realm::EventEffect e;
    e.owner = 5;
    e.effectId = 9001;
    e.eventKey = 3;
    e.cellX = 255;
    e.cellY = 7;
    e.height = 0xFFFE;
    e.speed = 0;
    e.shown = 1;
    e.repeat = 0xFF;
    EXPECT_EQ(Parse(realm::EventEffectRecord(e)), 0);
    e.speed = static_cast<uint32_t>(-5);
    e.shown = 0;
    EXPECT_EQ(Parse(realm::EventEffectRecord(e)), 0);
    e.speed = 25;
    EXPECT_EQ(Parse(realm::EventEffectRecord(e)), 0);
    const std::vector<Queued> expected = {
        {12, {5, 9001, -1, 7, -2, 100, 10, -1, 3}},
        {12, {5, 9001, -1, 7, -2, 0, 10, -1, 3}},
        {12, {5, 9001, -1, 7, -2, 0, 25, -1, 3}},
    };
    EXPECT_EQ(Waiting(9), expected);

    GetDeferredEventQueue().Reset();
    // With this flag at 0 the same record skips the queue and calls the world directly. The words
    // are then turned into floats: 100 arrives as scale 1.0 and 25 as speed 2.5.
    e.deferred = 0;
    e.cellX = 4;
    e.shown = 1;
    EXPECT_EQ(Parse(realm::EventEffectRecord(e)), 0);
    EXPECT_TRUE(Waiting(0).empty());
    EXPECT_EQ(world_->calls, (std::vector<std::string>{"effect 5 9001 4 7 100 25 3"})) << "played at once";

    std::vector<uint8_t> cut = realm::EventEffectRecord(e);
    // One missing byte is enough to drop the whole record; the count stays at the one call made
    // before.
    cut.pop_back();
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_EQ(world_->calls.size(), 1u) << "a cut record plays nothing";
}

TEST_F(EventStepMessagesTest, MotionFlagsChangeAtOnceOrQueue) {
    struct Case {
        uint32_t mode;
        uint32_t bits;
        uint32_t after;
    };
    // The cases build on each other, so their order matters. Mode 2 adds bits (0x80 and 0x10 give
    // 0x90), mode 1 removes them (0x81 without 0x01 gives 0x80), and mode 3 is ignored and leaves
    // 0x80.
    const Case cases[] = {{2, 0x81, 0x81}, {1, 0x01, 0x80}, {3, 0xFF, 0x80}, {2, 0x10, 0x90}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(realm::EventMotionFlagsRecord(c.mode, c.bits, 0)), 0);
        EXPECT_EQ(GetPlayerMotionFlags(0), c.after) << "mode " << c.mode;
    }
    EXPECT_EQ(Parse(realm::EventMotionFlagsRecord(2, 0x40, 1)), 0);
    EXPECT_EQ(GetPlayerMotionFlags(0), 0u) << "a deferred change waits for the run";
    // The event carries the mode and the bits, not a result, so the change is worked out on the
    // flags as they are when the run reaches it.
    EXPECT_EQ(Waiting(2), (std::vector<Queued>{{42, {2, 0x40}}}));
}

// The queued words do not follow the order of the record: the mapped selector comes first, then
// the first five values of c, then c8, c7, the sixth value of c, and c9. Selectors 0, 1 and 2
// become 1, 2 and 0. 0xFFFF and 0xF0 are read as signed and arrive as -1 and -16.
TEST_F(EventStepMessagesTest, CameraWorkOrdersItsWordsAndMapsTheSelector) {
    realm::EventCameraWork work;
    work.c = {1, 2, 3, 0xFFFF, 5, 6};
    work.c7 = 0xF0;
    work.c8 = 8;
    work.c9 = 9;
    for (uint8_t selector : {0, 1, 2}) {
        work.selector = selector;
        EXPECT_EQ(Parse(realm::EventCameraWorkRecord(work)), 0);
    }
    const std::vector<Queued> expected = {
        {47, {1, 1, 2, 3, -1, 5, 8, -16, 6, 9, 0}},
        {47, {2, 1, 2, 3, -1, 5, 8, -16, 6, 9, 0}},
        {47, {0, 1, 2, 3, -1, 5, 8, -16, 6, 9, 0}},
    };
    EXPECT_EQ(Waiting(11), expected);

    GetDeferredEventQueue().Reset();
    work.deferred = 0;
    work.selector = 0;
    EXPECT_EQ(Parse(realm::EventCameraWorkRecord(work)), 0);
    EXPECT_EQ(Parse(realm::EventCameraScriptRecord(31, 0)), 0);
    EXPECT_EQ(Parse(realm::EventCameraScriptRecord(32, 1)), 0);
    EXPECT_EQ(Parse(realm::EventEffectStopRecord(9001, 3, 0)), 0);
    // The direct command gets the same eleven values in the same order as the queued event 47.
    // Only the script record 32, which asked to wait, is left in the queue.
    EXPECT_EQ(world_->calls,
              (std::vector<std::string>{"command 47 1 1 2 3 -1 5 8 -16 6 9 0", "command 48 31", "remove 9001 3"}));
    EXPECT_EQ(Waiting(1), (std::vector<Queued>{{48, {32}}}));
}

// The ack tells the server that the events before it are done, so it must not pass a fade that is
// still held back. The first run stops at the fade and sends nothing; once the fade mode is 0, one
// run does both, fade first.
TEST_F(EventStepMessagesTest, AckIsSentOnlyAfterTheEventsBeforeIt) {
    world_->fadeMode = 1;  // a fade runs: the fade command waits
    EXPECT_EQ(Parse(realm::EventFadeRecord(1, 0, 0, 100, 0)), 0);
    EXPECT_EQ(Parse(realm::EventWordsRecord(1565, {})), 0);
    ProcessDeferredEvents();
    EXPECT_TRUE(world_->calls.empty());
    world_->fadeMode = 0;
    ProcessDeferredEvents();
    EXPECT_EQ(world_->calls, (std::vector<std::string>{"fade 2", "ack"}));
}

TEST_F(EventStepMessagesTest, AbortEndsTheEventAndEmptiesTheQueue) {
    EXPECT_EQ(Parse(realm::EventWordsRecord(1514, {4})), 0);
    EXPECT_EQ(GetTalkContext(), 4) << "the portrait group of the event's talk and choice";
    // Puts an event into the queue so that the abort has something to remove.
    EXPECT_EQ(Parse(realm::EventWordsRecord(1517, {})), 0);
    EXPECT_EQ(Parse(realm::EventWordsRecord(1564, {})), 0);
    EXPECT_TRUE(Waiting(0).empty());
    EXPECT_EQ(GetTalkContext(), -1);
    EXPECT_EQ(GetLoginStampWindows().closes, 1);
    // No fade, music or ack reaches the world; the abort itself arrives at once as a command with
    // the negative message number.
    EXPECT_EQ(world_->calls, (std::vector<std::string>{"command -1564"}));
}

TEST_F(EventStepMessagesTest, TheShellRunsScaleAndMotionFlagCommands) {
    // Replaces the recorder with the shell's real world, so world_ must not be used in this test.
    InstallShellEventWorld();
    ClearEventTaskList();
    EXPECT_EQ(Parse(realm::EventWordsRecord(1569, {kOwnId, 1500, 0, 300})), 0);
    EXPECT_EQ(Parse(realm::EventMotionFlagsRecord(2, 0x20, 1)), 0);
    EXPECT_EQ(GetPlayerMotionFlags(0), 0u);
    // One run takes both waiting commands. The flags stay 0 until here, which shows that the
    // change comes from the run and not from the message.
    ProcessDeferredEvents();
    EXPECT_EQ(GetEventTaskList().size(), 1u) << "the scale change runs as an event task";
    EXPECT_EQ(GetPlayerMotionFlags(0), 0x20u);
    EXPECT_TRUE(Waiting(0).empty());
    ClearEventTaskList();

    realm::EventCameraWork work;
    work.c = {100, 200, 0, 0, 0, 1000};
    EXPECT_EQ(Parse(realm::EventCameraWorkRecord(work)), 0);
    ProcessDeferredEvents();
    EXPECT_TRUE(CameraWorkPlayer::IsActive()) << "the camera key plays";
    // Queues the stop, event 49, so the camera goes on playing until the next run.
    EXPECT_EQ(Parse(realm::EventWordsRecord(1562, {})), 0);
    ProcessDeferredEvents();
    EXPECT_FALSE(CameraWorkPlayer::IsActive());
    // The camera player and the event task list are shared by the process and are not set back by
    // TearDown, so the test clears them itself.
    CameraWorkPlayer::Reset();
}

}  // namespace
