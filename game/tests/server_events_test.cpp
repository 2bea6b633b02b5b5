// The event command run: order, waits on a test frame clock, completion of
// every code and the NPC talk lines.
#include <gtest/gtest.h>

#include <cstring>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "game/server_events.h"
#include "game/tests/game_fixture.h"

namespace {

// Runs queued server event commands against a world that only writes down what it is told. A test
// posts commands as raw bytes, then calls Run, which processes the queue once and returns the
// calls the world received. Fades, talk, choice and input windows hold the queue inside an event
// for as long as the world reports them, and the test ends them by changing the world's flags.
// Frame waits use this variable as the length of a frame. Queue, completion state and client state
// word are global, so SetUp and TearDown clear them.
float g_frameSeconds = 1.0f / 30.0f;
float TestFrame() { return g_frameSeconds; }

// Logs each order as a short text. The fade, talk, choice and input members are also what the
// queue's waits ask about: opening something sets them, and nothing here clears them, so a test
// must do that itself to play the part of the finished fade or closed window.
class RecordingWorld : public EventWorld {
public:
    int32_t FadeMode() override { return fade; }
    bool TalkWindowExists() override { return talk; }
    bool AdventureShown() override { return false; }
    bool ChoiceWindowExists() override { return choice; }
    bool InputWindowExists() override { return input; }
    void StartFade(int32_t mode, float seconds, bool white, int32_t pattern) override {
        fade = mode;
        // Seconds are logged as whole milliseconds. The order is mode, time, white, pattern, which
        // differs from the order in the command's data.
        Log("fade " + std::to_string(mode) + " " + std::to_string(static_cast<int>(seconds * 1000)) + " " +
            std::to_string(white) + " " + std::to_string(pattern));
    }
    void SetMapChangeHold(int32_t v) override { Log("hold " + std::to_string(v)); }
    void OpenTalkWindow(const std::u16string&) override {
        talk = true;
        Log("talk open");
    }
    void TalkLine(const ReservedMessage& m) override { Log("line " + std::to_string(m.index)); }
    void PlaySoundEffect(int32_t id, float) override { Log("se " + std::to_string(id)); }
    void OpenChoiceWindow(int32_t t) override {
        choice = true;
        Log("choice " + std::to_string(t));
    }
    void OpenInputWindow(int32_t kind, const std::u16string& prompt) override {
        input = true;
        Log("input " + std::to_string(kind) + " " + std::string(prompt.begin(), prompt.end()));
    }
    void Music(int32_t mode, int32_t value) override { Log("music " + std::to_string(mode) + " " + std::to_string(value)); }
    void Sound(int32_t mode, int32_t id, const std::array<int32_t, 4>& v) override {
        Log("sound " + std::to_string(mode) + " " + std::to_string(id) + " " + std::to_string(v[2]));
    }
    void PlayJingle(int32_t id) override { Log("jingle " + std::to_string(id)); }
    void StopJingle() override { Log("jingle stop"); }
    void PlayEffect(int32_t owner, int32_t effect, int32_t x, int32_t y, float, float, float, int32_t, int32_t,
                    bool mark) override {
        Log("effect " + std::to_string(owner) + " " + std::to_string(effect) + " " + std::to_string(x) + "," +
            std::to_string(y) + " " + std::to_string(mark));
    }
    void RemoveOwnerEffects(int32_t owner, int32_t effect) override {
        Log("effect del " + std::to_string(owner) + " " + std::to_string(effect));
    }
    void Warp(const WarpRecord& r) override { Log("warp " + std::to_string(r.mapId)); }
    void ServerChange(uint8_t kind, int32_t a, int32_t b) override {
        Log("svrchg " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void SendServerStopAck() override { Log("ack"); }
    void ResetEventView() override { Log("event end reset"); }
    // Takes the commands that have no method of their own. The values follow the code in order,
    // and a text is added in quotes only if it is not empty.
    void Command(int32_t code, const std::vector<int64_t>& v, const std::u16string& text) override {
        std::string s = "cmd " + std::to_string(code);
        for (int64_t x : v) s += " " + std::to_string(x);
        if (!text.empty()) s += " '" + std::string(text.begin(), text.end()) + "'";
        Log(s);
    }
    void CommandRecord(int32_t code, const uint8_t*, size_t) override { Log("record " + std::to_string(code)); }

    void Log(const std::string& s) { calls.push_back(s); }
    std::vector<std::string> calls;
    int32_t fade = 0;
    bool talk = false, choice = false, input = false;
};

// Writes each value as four bytes, lowest first, so 0x203 becomes 03 02 00 00. The cast to
// unsigned keeps the shift well defined for negative values.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> out;
    for (int32_t w : words) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    }
    return out;
}

class ServerEventsTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingWorld>();
        // The owner moves into SetEventWorld on the next line; this bare pointer is kept to reach
        // the log and the flags, and is not to be used once TearDown has replaced the world.
        world = owned.get();
        SetEventWorld(std::move(owned));
        ClearDeferredEvents();
        ClearReservedMessages();
        SetEventFrameClock(TestFrame);
        g_frameSeconds = 1.0f / 30.0f;
        // The event bit goes first; the loop after it then resolves waits until no completion code
        // and no waiting command from an earlier test is left.
        ClientStateWord = 0;
        while (GetPendingCompletionCode() != 0 || IsEventCommandWaiting()) ResolveEventCommandWait();
    }
    void TearDown() override {
        ClearDeferredEvents();
        ClientStateWord = 0;
        SetEventCommandCompletion(0, nullptr, 0);
        IsEventCommandWaiting();
        SetEventFrameClock(nullptr);
        SetEventWorld(nullptr);
    }
    void Post(int32_t code, const std::vector<uint8_t>& data) {
        PostDeferredEvent(code, data.data(), static_cast<int32_t>(data.size()));
    }
    // Sets the state bit by hand before posting, since a start marker posted without it does
    // nothing.
    void StartEvent() {
        ClientStateWord |= kClientStateInEvent;
        Post(COMM_EVENTSTART, Words({1}));
    }
    // The marker is posted while the bit is still set, but it runs in a later pass, when the bit
    // is already clear. The tests still expect its "event end reset" then.
    void EndEvent() {
        Post(COMM_EVENTEND, Words({1}));
        ClientStateWord &= ~kClientStateInEvent;
    }
    // Clears the log first, so the result holds the calls of this one pass only.
    std::vector<std::string> Run() {
        world->calls.clear();
        ProcessDeferredEvents();
        return world->calls;
    }

    RecordingWorld* world = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(ServerEventsTest, EveryCodeRunsItsExecutorWithItsData) {
    struct Case {
        int32_t code;
        std::vector<uint8_t> data;
        const char* call;  // null: no call
    };
    // Several rows show how the data is read. 0x203 gives server change kind 3, its low byte.
    // Effect owner 0 becomes -1 and uses the position, where the -1 is read as the byte 255, while
    // owner 5 gets -1,-1. The reinforcement list passes on two of its three last values. A browser
    // of width 0 and a choice of 5 items give no call. 0xC0C4972F is logged as the signed
    // -1060858065.
    const Case cases[] = {
        {COMM_RECV_FADE, Words({1, 2, 1, 4, 1500, 1}), "fade 2 1500 1 4"},
        {COMM_RECV_CHOICE, Words({1, 5000}), "choice 5000"},
        {COMM_RECV_MUSIC, Words({1, 0, 12}), "music 0 12"},
        {COMM_RECV_SE, Words({1, 0, 77, 1, 0, 80, 50}), "sound 0 77 80"},
        {COMM_RECV_WAITFRAME, Words({1, 0}), nullptr},
        {COMM_JINGLE, Words({1, 0, 9}), "jingle 9"},
        {COMM_JINGLE_STOP, Words({1}), "jingle stop"},
        {COMM_EFFECT, Words({5, 300, -1, 4, 10, 100, 10, 0, -1}), "effect 5 300 -1,-1 0"},
        {COMM_EFFECT, Words({0, 300, -1, 4, 10, 100, 10, 0, -1}), "effect -1 300 255,4 0"},
        {COMM_EFFECT_DEL, Words({5, 300}), "effect del 5 300"},
        {COMM_SELFSKILL, Words({1}), "record 14"},
        {COMM_WARP, Words({0x01020301, 0x00FFFF04, 77, 0, 0}), "warp 77"},
        {COMM_SVRCHG, Words({0, 0x203, 4, 5}), "svrchg 3 4 5"},
        {COMM_CHG_NPCFIGURE, Words({0, 10000001, 11003343}), "cmd 17 0 10000001 11003343"},
        {COMM_SHOP_BUY, Words({0, 7, 2, 0, 500, 1, 0, 0, 0, 11, 12, 21, 22}), "cmd 18 0 7 2 0 500 1 0 0 0 11 12 21 22"},
        {COMM_SHOP_SELL, Words({0, 7, -1, 2, 3}), "cmd 19 0 7 -1 2 3"},
        {COMM_QUESTLIST, {}, "cmd 20"},
        {COMM_CHG_CHRFIGURE, Words({3}), "record 23"},
        {COMM_REINFORCEMENT_LIST, Words({2, 9, 1, 0, 100, 101, 102}), "cmd 26 2 9 1 0 100 101"},
        {COMM_NPCMOVE, Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), "cmd 33 1 2 3 4 5 6 7 8 9 10 11"},
        {COMM_INVISIBLE, Words({1, 1, 1}), "cmd 35 1 1 1"},
        {COMM_POTENTIALFORCE_LIST, Words({1, 55}), "cmd 37 1 55"},
        {COMM_INPUT_REQUEST, Words({1, 2, 1, 5, 31, 0, 33, 34, 35}), "cmd 40 1 2 1 5 31 33"},
        {COMM_WEBBROWSER_OPEN, Words({-1, -1, 0, 100}), nullptr},
        {COMM_WEBBROWSER_OPEN, Words({-1, -1, 640, 480}), "cmd 43 -1 -1 640 480"},
        {COMM_SV_STOP_CL_RESTART, Words({0}), "ack"},
        {COMM_CHG_DIR, Words({42, 270}), "cmd 55 42 270"},
        {COMM_CHOICE_ITEM, Words({5}), nullptr},
        {COMM_CHOICE_ITEM, Words({4}), "cmd 58 4"},
        {COMM_SEPIA, Words({static_cast<int32_t>(0xC0C4972F), 2000}), "cmd 61 -1060858065 2000"},
        {62, Words({1}), nullptr},
        {0, Words({1}), nullptr},
    };
    for (const Case& c : cases) {
        Post(c.code, c.data);
        const Calls calls = Run();
        if (c.call) {
            // Searches the log and does not compare it whole, since a command may cause more than
            // one call: a choice also plays a sound.
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end()) << c.code << " " << c.call;
        } else {
            EXPECT_TRUE(calls.empty() || c.code == COMM_RECV_WAITFRAME) << c.code;
        }
        // No event is running here, so nothing may hold the queue, even though the fade and choice
        // rows leave their flags set in the world for all the rows after them.
        EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u) << c.code;
    }
}

TEST_F(ServerEventsTest, TextsOfTheCommandsThatCarryThem) {
    // The last two words match the lengths of the two texts with their zeros: "pic" takes 4 units
    // and "Hi" takes 3. Both arrive as one text joined by a line break.
    std::vector<uint8_t> image = Words({1, 10, 20, 4, 3});
    // The length 6 is given because the literal holds a zero, at which the string would otherwise
    // end.
    for (char16_t c : std::u16string(u"pic\0Hi", 6)) {
        image.push_back(static_cast<uint8_t>(c));
        image.push_back(0);
    }
    image.push_back(0);
    image.push_back(0);
    Post(COMM_IMAGE_SHOW, image);
    EXPECT_EQ(Run(), Calls{"cmd 45 1 10 20 'pic\nHi'"});
    std::vector<uint8_t> input = Words({1, 3});
    for (char16_t c : std::u16string(u"Name?")) {
        input.push_back(static_cast<uint8_t>(c));
        input.push_back(0);
    }
    // Pads the data to 96 bytes: 8 for the two words and 88 for the text, whose end is marked by
    // the zeros.
    input.resize(96, 0);
    Post(COMM_INPUTSTRING, input);
    EXPECT_EQ(Run(), Calls{"input 3 Name?"});
}

TEST_F(ServerEventsTest, AFadeQueuedDuringAFadeHoldsTheQueueUntilItEnds) {
    StartEvent();
    Post(COMM_RECV_FADE, Words({1, 1, 0, 0, 300, 0}));
    Post(COMM_RECV_MUSIC, Words({1, 0, 5}));
    // Stands for a fade that was already running before the queued one gets its turn.
    world->fade = 1;
    EXPECT_EQ(Run(), Calls{});
    // A return value of 1 means that the queue is being held.
    EXPECT_EQ(ProcessDeferredEvents(), 1);
    world->fade = 0;
    // StartFade sets the world's flag again, so the music now waits for this fade too and runs
    // only once the flag is back to 0.
    EXPECT_EQ(Run(), (Calls{"fade 1 300 0 0", "hold 0"}));  // its own fade now holds the music
    world->fade = 1;
    EXPECT_EQ(Run(), Calls{});
    world->fade = 0;
    EXPECT_EQ(Run(), Calls{"music 0 5"});
}

TEST_F(ServerEventsTest, AWaitFrameHoldsForItsTimeOnTheFrameClock) {
    StartEvent();
    Post(COMM_RECV_WAITFRAME, Words({1, 500}));
    Post(COMM_RECV_MUSIC, Words({1, 1, 0}));
    // Each pass that returns 1 counts as one frame of 1/30 second.
    int frames = 0;
    while (ProcessDeferredEvents() == 1) ++frames;
    // 500 ms at 30 frames per second: about fifteen frames.
    EXPECT_GE(frames, 14);
    // One frame either way leaves room for rounding in the summed float times and for which pass
    // starts the count.
    EXPECT_LE(frames, 16);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);

    Post(COMM_RECV_WAITFRAME, Words({1, 0}));
    Post(COMM_RECV_MUSIC, Words({1, 1, 0}));
    EXPECT_EQ(Run(), Calls{"music 1 0"});  // 0 ms releases at the first check
}

TEST_F(ServerEventsTest, ATalkReleasesTheQueueOnlyWhenItsWindowCloses) {
    StartEvent();
    AddReservedMessage(10000001, 0x8000, 0, u"One", u"Old man", 3, 0);
    AddReservedMessage(10000001, 0x8000, 0, u"Two", u"Old man", 3, 0);
    AddReservedMessage(10000001, 0x8000, 0, u"Three", u"Old man", 3, 0);
    // Adds the closing entry, logged below as line -1, which together with the three lines makes
    // the four talk entries.
    CloseReservedMessages();
    FlushReservedMessages(5);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 5u);  // the start and four talk entries
    EndEvent();
    // The whole talk goes to the window in a single pass. The wait comes after the closing entry
    // and keeps back the end marker, which is already queued.
    EXPECT_EQ(Run(), (Calls{"talk open", "line 0", "line 1", "line 2", "line -1"}));
    EXPECT_EQ(Run(), Calls{});
    EXPECT_TRUE(IsEventCommandWaiting());
    world->talk = false;
    EXPECT_EQ(Run(), Calls{"event end reset"});
    EXPECT_FALSE(IsEventCommandWaiting());
    EXPECT_EQ(GetCompletedEventCount(), 0);
}

TEST_F(ServerEventsTest, AChoiceAndAnInputHoldUntilTheirWindowsClose) {
    StartEvent();
    Post(COMM_RECV_CHOICE, Words({1, 0}));
    Post(COMM_INPUTSTRING, Words({1, 0}));
    // The input stays queued behind the open choice window; it opens in the first pass after that
    // window is closed.
    EXPECT_EQ(Run(), (Calls{"se 2030", "choice 0"}));
    EXPECT_EQ(Run(), Calls{});
    world->choice = false;
    EXPECT_EQ(Run(), Calls{"input 0 "});
    world->input = false;
    EXPECT_EQ(Run(), Calls{});
    EXPECT_TRUE(IsEventCommandWaiting());  // the event still runs
    EndEvent();
    EXPECT_EQ(Run(), Calls{"event end reset"});
    EXPECT_FALSE(IsEventCommandWaiting());
}

TEST_F(ServerEventsTest, NonWaitableCommandsNeverHoldTheQueue) {
    StartEvent();
    Post(COMM_CHG_DIR, Words({1, 90}));
    Post(COMM_EVENT_VIEW_MODE, Words({2, 4}));
    Post(COMM_RECV_MUSIC, Words({1, 2, 50}));
    // All three run in a single pass although an event is active, so neither of the first two
    // waits for a completion.
    EXPECT_EQ(Run(), (Calls{"cmd 55 1 90", "cmd 42 2 4", "music 2 50"}));
}

TEST_F(ServerEventsTest, MarkersOutsideEventsDoNothingAndAbortEmptiesTheQueue) {
    Post(COMM_EVENTEND, Words({1}));
    Post(COMM_EVENTSTART, Words({1}));
    EXPECT_EQ(Run(), Calls{});
    EXPECT_EQ(GetPendingCompletionCode(), 0);
    StartEvent();
    Post(COMM_RECV_FADE, Words({1, 1, 0, 0, 300, 0}));
    Post(COMM_RECV_MUSIC, Words({1, 0, 5}));
    world->fade = 1;
    Run();
    // The fade is still blocked and the music waits behind it. The abort drops both and also
    // clears the event bit, with no end marker posted.
    AbortServerEvent();
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
    EXPECT_EQ(ClientStateWord & kClientStateInEvent, 0u);
}

TEST_F(ServerEventsTest, TalkTableCutsTextsAndStopsAtItsSize) {
    for (int i = 0; i < 50; ++i) AddReservedMessage(1, 0, 0, std::u16string(300, u'a'), std::u16string(60, u'n'), 0, 0);
    EXPECT_EQ(ReservedMessageCount(), kReservedMessagesMax);
    CloseReservedMessages();
    // The closing entry still fits when the table is full, so a talk that was cut short still gets
    // its end.
    EXPECT_EQ(ReservedMessageCount(), kReservedMessagesMax + 1);
    uint8_t bytes[ReservedMessage::kBytes];
    ReservedMessage m;
    m.index = -1;
    // Leaves no zero anywhere in the text. The u16string below reads up to the first zero, so its
    // length of 255 shows that the encoded form ends the text itself; without that the read would
    // run past the array.
    m.text.fill(u'x');
    m.Encode(bytes);
    const ReservedMessage back = ReservedMessage::Decode(bytes);
    EXPECT_EQ(back.index, -1);
    EXPECT_EQ(std::u16string(back.text.data()).size(), 255u);
}

TEST_F(ServerEventsTest, CompletionRefusesMoreThanEightValues) {
    const uint32_t values[9] = {};
    SetEventCommandCompletion(COMM_RECV_FADE, nullptr, 0);
    // Nine values are refused as a whole, and the completion set before stays pending with its own
    // code.
    EXPECT_EQ(SetEventCommandCompletion(COMM_RECV_WAITFRAME, values, 9), -1);
    EXPECT_EQ(GetPendingCompletionCode(), COMM_RECV_FADE);
}

}  // namespace
