// Server event command records in, the event state, the deferred event
// queue (and what its executors hand the event world) and the event windows
// out, through the game receive table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/settings/client_settings.h"
#include "game/npc_events.h"
#include "protocol/event_script.h"
#include "protocol/tests/social_messages_fixture.h"
#include "session/game_session.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/social_records.h"
#include "windows/garden/labo_window.h"
#include "windows/login/event_windows.h"
#include "windows/partner/partner_proof.h"

namespace {

using social_test::kOwnId;

constexpr uint32_t kNpc = 20001;

// Records go in through Parse, wait in the deferred queue and reach a recording world, whose calls
// the tests compare. The client state word, the windows and the web page address are shared by the
// process, so they are reset on both sides of a test.
class EventCommandMessagesTest : public social_test::SocialMessagesTest {
protected:
    EventCommandMessagesTest() : SocialMessagesTest("GAME_UNUSED,\"-\"\n") {}
    void SetUp() override {
        SocialMessagesTest::SetUp();
        ClientStateWord = 0;
        ResetWindows();
    }
    void TearDown() override {
        ClientStateWord = 0;
        ResetWindows();
        SocialMessagesTest::TearDown();
    }
    static void ResetWindows() {
        CPartnerProofWnd::Instance().Reset();
        CElekitelLaboWnd::Instance().Reset();
        EventWebPageAddress().clear();
    }
    // Runs the queue until it is empty; the calls the executors made.
    std::vector<social_test::RecordingWorld::Call> Drain() {
        // The limit of 64 rounds keeps a command that stays in the queue from hanging the test.
        // The calls are not cleared here, so a second Drain in the same test also returns the
        // earlier ones.
        for (int i = 0; i < 64 && !QueuedTypes().empty(); ++i) RunEvents();
        return calls_;
    }
    // Sets the in-event state and then drops the queued start command, so that a test sees only
    // the commands it sends afterwards.
    void StartEvent() {
        ASSERT_EQ(Parse(realm::EventEmptyRecord(1500)), 0);
        ClearDeferredEvents();
    }
};

// The in-event bit decides whether a start counts: the second 1500 is ignored, the end record
// clears the bit, and the next 1500 queues a start again. Four records thus leave three commands.
TEST_F(EventCommandMessagesTest, EventStartOnceUntilTheEventEnds) {
    ASSERT_EQ(Parse(realm::EventEmptyRecord(1500)), 0);
    EXPECT_NE(ClientStateWord & kClientStateInEvent, 0u);
    ASSERT_EQ(QueuedTypes(), std::vector<int32_t>{COMM_EVENTSTART});
    ASSERT_EQ(Parse(realm::EventEmptyRecord(1500)), 0);
    EXPECT_EQ(QueuedTypes().size(), 1u) << "a start while an event runs changes nothing";
    ASSERT_EQ(Parse(realm::EventEmptyRecord(1501)), 0);
    EXPECT_EQ(ClientStateWord & kClientStateInEvent, 0u);
    ASSERT_EQ(Parse(realm::EventEmptyRecord(1500)), 0);
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{COMM_EVENTSTART, COMM_EVENTEND, COMM_EVENTSTART}));
    const DeferredEvent* first = GetDeferredEventQueue().Front();
    uint32_t id = 0;
    // The event data is a plain byte buffer, so the id is copied out instead of being read through
    // a cast pointer.
    std::memcpy(&id, first->data, sizeof id);
    EXPECT_EQ(id, kOwnId);
}

// The same three records are sent twice. Outside an event they leave the queue empty; during one
// they wait in it and reach the world in the order they were sent.
TEST_F(EventCommandMessagesTest, NpcCommandsActAtOnceOrQueueWhileAnEventRuns) {
    ASSERT_EQ(Parse(realm::ValueRecord(1503, kNpc)), 0);
    ASSERT_EQ(Parse(realm::NpcShowAtRecord(kNpc, 3, 4, 2)), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(1505, kNpc)), 0);
    EXPECT_TRUE(QueuedTypes().empty()) << "no event: the NPC commands act in the same frame";

    StartEvent();
    ASSERT_EQ(Parse(realm::ValueRecord(1503, kNpc)), 0);
    ASSERT_EQ(Parse(realm::NpcShowAtRecord(kNpc, 3, 4, 2)), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(1505, kNpc)), 0);
    ASSERT_EQ(Parse(realm::NpcPictureRecord(kNpc, 11003343)), 0);
    const auto calls = Drain();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].code, COMM_NPCAPPEAR2);
    EXPECT_EQ(calls[0].values, (std::vector<int64_t>{0, kNpc}));
    EXPECT_EQ(calls[1].code, COMM_NPCAPPEAR3);
    // This record has no value for the last place, which arrives as -1. The list form in the next
    // test fills it, there with 90.
    EXPECT_EQ(calls[1].values, (std::vector<int64_t>{0, kNpc, 3, 4, 2, -1}));
    EXPECT_EQ(calls[2].code, COMM_NPCDISAPPEAR);
    EXPECT_EQ(calls[3].code, COMM_CHG_NPCFIGURE);
    EXPECT_EQ(calls[3].values, (std::vector<int64_t>{0, kNpc, 11003343}));
}

// A list record is taken whole or not at all: ids, flags and cells must agree in number before
// anything is queued.
TEST_F(EventCommandMessagesTest, NpcListsNeedMatchingCounts) {
    StartEvent();
    ASSERT_EQ(Parse(realm::NpcShowListRecord({1, 2}, {1})), 0);
    ASSERT_EQ(Parse(realm::NpcShowListRecord({}, {})), 0);
    EXPECT_TRUE(QueuedTypes().empty()) << "two ids and one flag, or none, do nothing";
    ASSERT_EQ(Parse(realm::NpcShowListRecord({1, 2}, {1, 0})), 0);
    // The flag picks the command for its id: 1 shows the NPC and 0 hides it.
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{COMM_NPCAPPEAR2, COMM_NPCDISAPPEAR}));
    ClearDeferredEvents();

    // The second value of an entry is its show flag. NPC 8 has 0 there, so its cell values play no
    // part and it is hidden.
    const std::vector<realm::NpcAtEntry> entries = {{7, 1, 10, 11, 3, 90}, {8, 0, 0, 0, 0, 0}};
    ASSERT_EQ(Parse(realm::NpcShowAtListRecord(entries, true)), 0);
    EXPECT_TRUE(QueuedTypes().empty()) << "a cell list shorter than the ids drops the record";
    ASSERT_EQ(Parse(realm::NpcShowAtListRecord(entries)), 0);
    const auto calls = Drain();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].values, (std::vector<int64_t>{0, 7, 10, 11, 3, 90}));
    EXPECT_EQ(calls[1].code, COMM_NPCDISAPPEAR);
}

TEST_F(EventCommandMessagesTest, NpcMovesTurnTheirDirectionCode) {
    struct Case {
        uint8_t code;
        int64_t degrees;
    };
    // Codes 0 to 7 are steps of 45 degrees, so 2 gives 90 and 7 gives 315. From 0x10 up to 0xFF
    // the code is read with its sign where it has one: 0xFF is -1 and stays -1, while 0xFE is -2
    // and gives -2 * 45 = -90.
    const Case cases[] = {{0, 0}, {2, 90}, {7, 315}, {9, 47}, {15, 337}, {0x10, -1}, {0xFF, -1}, {0xFE, -90}};
    for (const Case& c : cases) {
        // Drain returns everything recorded so far, so the calls of the previous case have to go
        // first.
        calls_.clear();
        realm::NpcMove m;
        m.npcId = kNpc;
        // As a signed byte 200 is 200 - 256 = -56, the x expected below.
        m.x = 200;  // widened with its sign
        m.y = 5;
        m.speed = 300;
        m.direction = c.code;
        m.moveKind = 6;
        m.motion = 72;
        m.motionSpeed = 15;
        m.motionFlag = 1;
        // Widened from 16 bits with its sign this becomes the -1 in the tenth place.
        m.last = 0xFFFF;
        ASSERT_EQ(Parse(realm::NpcMoveRecord(m)), 0);
        const auto calls = Drain();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].code, COMM_NPCMOVE);
        // Guards the index and the range of ten values taken below.
        ASSERT_GE(calls[0].values.size(), 10u);
        EXPECT_EQ(calls[0].values[4], c.degrees) << int(c.code);
        // The order differs from the fields above: the motion flag 1 comes before the motion speed
        // 15.
        EXPECT_EQ((std::vector<int64_t>(calls[0].values.begin(), calls[0].values.begin() + 10)),
                  (std::vector<int64_t>{kNpc, -56, 5, 300, c.degrees, 6, 72, 1, 15, -1}));
    }
    EXPECT_EQ(NpcMoveDirection(-1), -1);
}

TEST_F(EventCommandMessagesTest, LoopSoundsAndTextInputGoThroughTheQueue) {
    // Only the sound id 5005 reaches the world; the other four values are not handed on.
    ASSERT_EQ(Parse(realm::EventLoopSoundRecord(5005, 1, 2, 3, 4)), 0);
    ASSERT_EQ(Parse(realm::EventEmptyRecord(1523)), 0);
    // 0x102 has the low byte 2, and only that is passed on as the mode.
    ASSERT_EQ(Parse(realm::EventTextInputRecord("Name your horse", 0x102)), 0);
    const auto calls = Drain();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].code, COMM_JINGLE);
    EXPECT_EQ(calls[0].values, std::vector<int64_t>{5005});
    EXPECT_EQ(calls[1].code, COMM_JINGLE_STOP);
    EXPECT_EQ(calls[2].code, COMM_INPUTSTRING);
    EXPECT_EQ(calls[2].values, std::vector<int64_t>{2}) << "the mode's low byte";
    EXPECT_EQ(calls[2].text, u"Name your horse");
    EXPECT_EQ(ClientStateWord & 0x10u, 0u);
}

TEST_F(EventCommandMessagesTest, RequestAnswerClearsTheNpcAccessLock) {
    // Set by hand, as if an NPC request were still unanswered. The answer clears the lock and
    // keeps its own value for later reading.
    GetGameSession().npcAccess = 1;
    ASSERT_EQ(Parse(realm::EventRequestDoneRecord(777)), 0);
    EXPECT_EQ(GetGameSession().npcAccess, 0);
    EXPECT_EQ(GetEventRequestValue(), 777u);
}

TEST_F(EventCommandMessagesTest, WindowsOpenAtOnceOrFromTheQueue) {
    // The bond certificate's road: windows/partner/tests/partner_proof_test.cpp;
    // the laboratory card's: windows/garden/tests/labo_window_test.cpp.
    ASSERT_EQ(Parse(realm::ImageWindowRecord("picture.png", 7, 8, "A title", 0)), 0);
    EXPECT_TRUE(Drain().empty()) << "an immediate picture opens without the queue";
    // Closing goes through the queue although the picture was opened at once, and the world gets
    // the single value 0.
    ASSERT_EQ(Parse(realm::EventEmptyRecord(1661)), 0);
    const auto closing = Drain();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].values, std::vector<int64_t>{0});
}

// All five records ask for the deferred way, so they must come out in the order they were sent,
// each with its own data.
TEST_F(EventCommandMessagesTest, DeferredWindowCommandsCarryTheirData) {
    ASSERT_EQ(Parse(realm::EventOpenWindowRecord(1, 12, 30, 40, 1)), 0);
    ASSERT_EQ(Parse(realm::EventWebPageRecord(1, {10, 20, 640, 480}, "https://example.org/event")), 0);
    // The 0 in the list is left out on the way: only 4 and 6 arrive behind the leading values.
    ASSERT_EQ(Parse(realm::TutorialGuideRecord({4, 0, 6}, 1, 2, 3, 1)), 0);
    ASSERT_EQ(Parse(realm::TutorialGuideMarkRecord(1, 9, {1, 2, 3, 4, 5}, 1)), 0);
    ASSERT_EQ(Parse(realm::ImageWindowRecord("picture.png", 7, 8, "A title", 1)), 0);
    // The address is stored while the record is parsed, before the queue runs. The queued command
    // itself carries only the window rectangle.
    EXPECT_EQ(EventWebPageAddress(), u"https://example.org/event");
    const auto calls = Drain();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].code, COMM_INTERFACE_OPEN);
    EXPECT_EQ(calls[0].values, (std::vector<int64_t>{1, 12, 30, 40}));
    EXPECT_EQ(calls[1].code, COMM_WEBBROWSER_OPEN);
    EXPECT_EQ(calls[1].values, (std::vector<int64_t>{10, 20, 640, 480}));
    EXPECT_EQ(calls[2].code, COMM_INPUT_REQUEST);
    EXPECT_EQ(calls[2].values, (std::vector<int64_t>{1, 2, 3, 3, 4, 6}));
    EXPECT_EQ(calls[3].code, COMM_MARKER_VIEW);
    EXPECT_EQ(calls[3].values, (std::vector<int64_t>{1, 9, 1, 2, 3, 4, 5}));
    EXPECT_EQ(calls[4].code, COMM_IMAGE_SHOW);
    EXPECT_EQ(calls[4].values, (std::vector<int64_t>{1, 7, 8}));
    // The picture name and the title travel as one text, joined by a line break.
    EXPECT_EQ(calls[4].text, u"picture.png\nA title");

    // A command that is not one of these window commands is refused with false.
    EXPECT_FALSE(RunQueuedEventCommand(COMM_SHOP_BUY, {}, u""));
}

// A dropped record still gives 0 from Parse, so the empty queue is what shows that nothing was
// taken. The guide record has its full length but lists four entries where the one accepted above
// has three; the others are shortened.
TEST_F(EventCommandMessagesTest, MalformedRecordsAreDropped) {
    realm::NpcMove m;
    const std::vector<std::vector<uint8_t>> bad = {
        Cut(realm::NpcMoveRecord(m), 12),
        realm::TutorialGuideRecord({1, 2, 3, 4}, 1, 2, 3, 1),
        Cut(realm::ImageWindowRecord("a", 1, 2, "b", 1), 10),
        Cut(realm::EventTextInputRecord("title", 1), 6),
    };
    for (const auto& record : bad) EXPECT_EQ(Parse(record), 0);
    EXPECT_TRUE(QueuedTypes().empty());
}

}  // namespace
