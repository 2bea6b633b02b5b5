// The another-world talk window: the rows a line's text is laid into, the
// queue of talks by priority, the line timing and the pause between talks,
// the rows and collapsed form, replay, and the real road from the game
// server's talk messages (8116 another world, 7365 story field).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "data/another_tables.h"
#include "data/story_tables.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/os/process.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "services/desktop_view.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "session/tests/game_peer_connection.h"
#include "tools/another_world_samples.h"
#include "tools/realm/record_lists.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/another_talk_wnd.h"
#include "windows/minigame/capture_talk_log.h"

namespace {

using game_peer_test::PollUntil;

// One character is one unit wide; the limit counts units.
int32_t TalkUnits(std::u16string_view text) { return static_cast<int32_t>(text.size()); }

// Checks the talk window in three layers. The text tests call the wrapping, name and clip helpers
// directly, with no window. The window tests load small talk tables, open the one window instance,
// hand it talk ids through QueueTalk and step a manual clock, calling Update after each step, then
// read back the log, the queue and the heard list. The last test lets messages from a game peer do
// the opening and queueing. The tables, settings, log and heard list are shared by the whole
// process, so the fixture sets them before each test and clears them afterwards.
TEST(AnotherTalkText, RowsBreakOnMarksWidthsAndTheFourthRow) {
    struct Case {
        std::u16string text;
        int32_t limit;
        std::array<std::u16string, 4> rows;
    };
    // A row holds at most 35 characters even when the width limit allows more: with limit 100, 36
    // characters give a row of 35 and a row holding just the "b".
    const std::u16string long35(35, u'a');
    // A mark at the very start leaves the first row empty. Text past the fourth row is dropped:
    // "five" is lost, and of 200 x's 4 * 35 = 140 stay. The limit of 4 units splits eight letters
    // into 4 and 4. An unknown code and a lone "$" stay in the text as ordinary characters.
    const std::vector<Case> cases = {
        {u"$Rstart", 100, {u"", u"start", u"", u""}},
        {u"one$Rtwo$Rthree$Rfour$Rfive", 100, {u"one", u"two", u"three", u"four"}},
        {long35 + u"b", 100, {long35, u"b", u"", u""}},
        {std::u16string(200, u'x'), 100, {std::u16string(35, u'x'), std::u16string(35, u'x'), std::u16string(35, u'x'),
                                           std::u16string(35, u'x')}},
        {u"abcdefgh", 4, {u"abcd", u"efgh", u"", u""}},
        {u"$zzcost $", 100, {u"$zzcost $", u"", u"", u""}},
    };
    for (const Case& c : cases) {
        const AnotherTalkRows rows = WrapAnotherTalkText(c.text, c.limit, TalkUnits);
        // The message narrows each UTF-16 unit to a char, which loses nothing because the case
        // texts are plain ASCII.
        EXPECT_EQ(rows.text, c.rows) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(AnotherTalkText, ColourCodesColourTheCharactersAfterThem) {
    const AnotherTalkRows rows = WrapAnotherTalkText(u"ab$CYcd$Re", 100, TalkUnits);
    EXPECT_EQ(rows.text[0], u"abcd");
    // Characters before the first colour code carry 'R'. Colours are indexed by the place in the
    // laid-out row, not in the source: "c" is at source index 5 but has colour slot 2, because the
    // three characters of "$CY" take no slot.
    EXPECT_EQ(rows.colours[0][0], 'R');
    EXPECT_EQ(rows.colours[0][1], 'R');
    EXPECT_EQ(rows.colours[0][2], 54) << "$CY";
    EXPECT_EQ(rows.colours[0][3], 54);
    EXPECT_EQ(rows.text[1], u"e");
    EXPECT_EQ(rows.colours[1][0], 54) << "the colour carries over a row break";
}

// The clip name is the talk id, an underscore and the line index plus one in four digits, so index
// 0 gives 0001 and index 11 gives 0012. value8 picks the archive: 1 gives 18 in live play, 2 gives
// 19 and 3 gives 0.
TEST(AnotherTalkText, NamesAndClips) {
    EXPECT_EQ(FillAnotherTalkName(u"Hi <name>, <name>!", u"Rowan"), u"Hi Rowan, Rowan!");
    EXPECT_EQ(FillAnotherTalkName(u"Hi <name>", u""), u"Hi <name>") << "no own player";
    AnotherTalkLine line;
    line.talkId = 401;
    line.value8 = 1;
    EXPECT_EQ(AnotherTalkClipOf(line, 0, false).archive, 18);
    EXPECT_EQ(AnotherTalkClipOf(line, 0, false).name, "401_0001.VC");
    EXPECT_EQ(AnotherTalkClipOf(line, 1, true).archive, 19) << "a replay takes every clip from the long ones";
    line.value8 = 2;
    EXPECT_EQ(AnotherTalkClipOf(line, 11, false).name, "401_0012.VC");
    EXPECT_EQ(AnotherTalkClipOf(line, 11, false).archive, 19);
    line.value8 = 3;
    EXPECT_EQ(AnotherTalkClipOf(line, 0, false).archive, 0);
}

// Talks of the fixture: id, priority, lines (each 1 s long).
std::string TalkRow(int32_t talk, int32_t priority, const std::string& text, int32_t side = 0) {
    // Rows with the same talk id become successive lines of one talk. Fields are split at commas
    // and nothing is quoted here, so text must hold neither a comma nor a line break. Each row
    // ends itself, which lets the calls be joined with +.
    return std::to_string(talk) + ",1,1,Speaker" + std::to_string(talk) + "," + std::to_string(side) + "," + text +
           ",10," + std::to_string(priority) + ",0\r\n";
}

class AnotherTalkWndTest : public own_player_test::Fixture {
protected:
    AnotherTalkWndTest() : Fixture(Texts()) {}
    // The base constructor gets a bare pointer before this class's members exist, so the string is
    // a function static: it outlives each fixture and the pointer stays valid.
    static const char* Texts() {
        static const std::string texts = tools::AnotherWorldTexts();
        return texts.c_str();
    }
    void SetUp() override {
        Fixture::SetUp();
        base_ = std::make_unique<vyr_test::TempBaseDirectory>("another_talk");
        std::filesystem::create_directories(base_->root() / "data");
        SettingsStore::Init(nullptr, "vyrwnd");
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        // Talk 10 has two lines, the others one. Talks 10 and 12 tie at priority 5, 11 and 13 lie
        // below them at 1 and 3, and 14 is above at 9. The tests' expected orders depend on these
        // numbers.
        const std::string talks = TalkRow(10, 5, "ten a") + TalkRow(10, 5, "ten b") + TalkRow(11, 1, "eleven") +
                                  TalkRow(12, 5, "twelve") + TalkRow(13, 3, "thirteen") + TalkRow(14, 9, "fourteen", 1) +
                                  TalkRow(20, 1, "hello <name>");
        ASSERT_TRUE(CAnotherTalkContainer::Instance().Load(talks.data(), talks.size()));
        const std::string field = "30,2,1,Captain,0,Advance,10,1\r\n";
        ASSERT_TRUE(CStoryFieldTalkContainer::Instance().Load(field.data(), field.size()));
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        // The placement is static and outlasts the window, so it is forgotten here to keep one
        // test's position out of the next. The row count is read when the window opens, so a test
        // that wants another "cy" must write it before calling Open.
        CAnotherTalkWnd::place.Forget();
        WriteSettingInt("AnotherTalkWin", "cy", 3);
        WriteSettingInt("AnotherTalkWin", "px", WindowPlacement::kUnread);
        WriteSettingInt("AnotherTalkWin", "py", WindowPlacement::kUnread);
        ClearHeardTalkList();
        ClearAnotherTalkLog();
        // Option 7 works in reverse: 1 holds chat copies back and 0 lets them through.
        GetClientSettings().block.OptionValues[7] = 1;  // no chat copies unless a test asks
        GetClientSettings().block.OptionValues[9] = 0;
        GetClientSettings().block.OptionValues[10] = 0;
    }
    // The window closes first, while its tables, layout and settings are still there, since
    // closing also stores the row count. The base fixture goes last because everything here was
    // set up on top of it.
    void TearDown() override {
        CloseAnotherTalkWnd();
        ClearAnotherTalkLog();
        ClearHeardTalkList();
        GetClientSettings().block.OptionValues[7] = 0;
        hand_.reset();
        WindowParamDoc::Instance().Clear();
        // The containers are single instances, so assigning a new one empties them and the next
        // test cannot find these talks.
        CAnotherTalkContainer::Instance() = CAnotherTalkContainer{};
        CStoryFieldTalkContainer::Instance() = CStoryFieldTalkContainer{};
        base_.reset();
        Fixture::TearDown();
    }
    // Opens the window as kind 0, the another-world kind. The reference is to the one instance and
    // stays usable after the window is closed and opened again.
    static CAnotherTalkWnd& Open() {
        OpenAnotherTalkWnd(0);
        return CAnotherTalkWnd::Instance();
    }
    static std::vector<std::u16string> LoggedFirstRows() {
        std::vector<std::u16string> rows;
        for (const TalkLogEntry& e : CAnotherTalkWnd::Instance().Log()) rows.push_back(e.rows.text[0]);
        return rows;
    }
    // Runs the window's frames until the clock passes ms more.
    void Run(CAnotherTalkWnd& w, uint32_t ms) {
        // Time moves in steps of 100 ms with an update after each, so lines and talks can change
        // one after another as in play. An ms that is not a multiple of 100 is rounded up: 250
        // runs three steps, 300 ms.
        for (uint32_t t = 0; t < ms; t += 100) {
            clock_.AdvanceMilliseconds(100);
            w.Update();
        }
    }

    // Each scoped object follows the one it refers to. Members are destroyed in reverse order, so
    // the scope ends before its font system or clock is gone.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    std::unique_ptr<test_hand::Hand> hand_;
    std::unique_ptr<vyr_test::TempBaseDirectory> base_;
};

// A new talk interrupts only when its priority is above the running one's; an equal one waits. A
// waiting talk first throws out queued talks of lower priority, then joins the end.
TEST_F(AnotherTalkWndTest, LowerTalksWaitAndHigherOnesInterrupt) {
    CAnotherTalkWnd& w = Open();
    ASSERT_TRUE(w.IsCreated());
    w.QueueTalk(10);  // priority 5, shown at once
    EXPECT_EQ(w.CurrentTalk(), 10);
    EXPECT_TRUE(w.Pending().empty()) << "a talk shown at once is not queued a second time";
    w.QueueTalk(11);  // priority 1 waits
    w.QueueTalk(12);  // priority 5 waits, and the lower 11 is dropped
    EXPECT_EQ(std::vector<int32_t>(w.Pending().begin(), w.Pending().end()), (std::vector<int32_t>{12}));
    w.QueueTalk(11);  // priority 1 waits behind it
    EXPECT_EQ(std::vector<int32_t>(w.Pending().begin(), w.Pending().end()), (std::vector<int32_t>{12, 11}));
    w.QueueTalk(13);  // priority 3: the lower 11 goes, 13 waits behind 12
    EXPECT_EQ(std::vector<int32_t>(w.Pending().begin(), w.Pending().end()), (std::vector<int32_t>{12, 13}));
    w.QueueTalk(999);
    EXPECT_EQ(w.Pending().size(), 2u) << "an unknown talk is ignored";
    w.QueueTalk(14);  // priority 9 interrupts and empties the queue
    EXPECT_EQ(w.CurrentTalk(), 14);
    EXPECT_TRUE(w.Pending().empty());
    // Only lines that were shown reach the log: "ten b" is missing because talk 14 cut talk 10 off
    // after its first line.
    EXPECT_EQ(LoggedFirstRows(), (std::vector<std::u16string>{u"ten a", u"fourteen"}));
    // Ids are recorded as they are queued, so 11 stands twice, once for each call, while the
    // unknown 999 leaves no entry.
    EXPECT_EQ(HeardTalkList(), (std::vector<int32_t>{10, 11, 12, 11, 13, 14})) << "dropped talks stay heard";
}

TEST_F(AnotherTalkWndTest, LinesFollowTheirDurationsAndTalksPauseBetween) {
    CAnotherTalkWnd& w = Open();
    w.QueueTalk(10);
    w.QueueTalk(12);
    EXPECT_EQ(w.Log().size(), 1u) << "each talk appears once";
    Run(w, 900);
    EXPECT_EQ(w.Log().size(), 1u) << "a line stays its duration";
    Run(w, 200);
    EXPECT_EQ(LoggedFirstRows(), (std::vector<std::u16string>{u"ten a", u"ten b"}));
    // 2200 ms have now passed, so both one-second lines of talk 10 are over. Talk 12 is already
    // current, but its line is not in the log until the pause ends.
    Run(w, 1100);
    EXPECT_EQ(w.CurrentTalk(), 12) << "the next talk is taken";
    EXPECT_EQ(w.Log().size(), 2u) << "and waits between talks";
    // A global flag, so it must go back to 0 or later tests would start with the interface hidden.
    // The check in between is an EXPECT, so the reset is reached even when it fails.
    ScreenshotMode = 1;
    Run(w, 1000);
    EXPECT_EQ(w.Log().size(), 2u) << "while the interface is hidden";
    ScreenshotMode = 0;
    Run(w, 600);
    EXPECT_EQ(LoggedFirstRows(), (std::vector<std::u16string>{u"ten a", u"ten b", u"twelve"}));
    EXPECT_EQ(w.ScrollPos(), 0) << "three rows show all three";
    Run(w, 1200);
    EXPECT_EQ(w.CurrentTalk(), -1);
    // Selected is an index into the log, so 2 is the third entry, "twelve". With no talk running,
    // CurrentTalk is -1.
    EXPECT_EQ(w.Selected(), 2) << "silent lines are followed by their durations";
}

TEST_F(AnotherTalkWndTest, TheWheelOverTheWindowScrollsTheLog) {
    CAnotherTalkWnd& w = Open();
    w.QueueTalk(10);
    w.QueueTalk(12);
    w.QueueTalk(13);
    // Long enough for four one-second lines and the pauses between three talks. Four entries in
    // three rows leave one step of scrolling, so the position runs from 0 to 1.
    Run(w, 6000);
    ASSERT_EQ(LoggedFirstRows(), (std::vector<std::u16string>{u"ten a", u"ten b", u"twelve", u"thirteen"}));
    ASSERT_EQ(w.ScrollPos(), 1) << "the newest lines show";
    w.Activate();
    const vanta::Rect r = w.GetAbsRect();
    hand_->Wheel(test_hand::At(w), 1);
    EXPECT_EQ(w.ScrollPos(), 0) << "a turn away from the player shows older lines";
    hand_->Wheel(test_hand::At(w), 3);
    EXPECT_EQ(w.ScrollPos(), 0);
    // The point lies 20 to the left of the window when there is room, otherwise 20 to the right,
    // so it never gets a negative x from a window near the left edge.
    const platform::Point outside = r.left >= 40 ? platform::Point{r.left - 20, r.top + 5}
                                                 : platform::Point{r.right + 20, r.top + 5};
    // The log stands at 0 here, so a turn towards newer lines would move it to 1 if the window
    // took the wheel; the same turn over the window does so below.
    hand_->Wheel(test_hand::At(outside), -1);
    EXPECT_EQ(w.ScrollPos(), 0) << "not outside the window";
    hand_->Wheel(test_hand::At(w), -1);
    EXPECT_EQ(w.ScrollPos(), 1);
}

// A stored 7 is cut to 3 and a stored -2 is raised to 0. Each click on the icon takes one row
// away, 3, 2, 1, 0, and the click after 0 goes back to 3.
TEST_F(AnotherTalkWndTest, StoredRowsAreClampedAndTheCaptionIconCyclesThem) {
    WriteSettingInt("AnotherTalkWin", "cy", 7);
    CAnotherTalkWnd& w = Open();
    EXPECT_EQ(w.Rows(), 3);
    const int32_t threeHigh = w.Height();
    hand_->Click(test_hand::CaptionIcon(w, kAnotherTalkRowsIcon));
    EXPECT_EQ(w.Rows(), 2);
    EXPECT_LT(w.Height(), threeHigh);
    hand_->Click(test_hand::CaptionIcon(w, kAnotherTalkRowsIcon));
    hand_->Click(test_hand::CaptionIcon(w, kAnotherTalkRowsIcon));
    EXPECT_EQ(w.Rows(), 0);
    EXPECT_FALSE(w.Expanded());
    EXPECT_EQ(w.Height(), 16) << "collapsed to its caption";
    EXPECT_FALSE(w.Bar().IsVisible());
    hand_->Click(test_hand::CaptionIcon(w, kAnotherTalkRowsIcon));
    EXPECT_EQ(w.Rows(), 3);
    EXPECT_TRUE(w.Expanded());
    CloseAnotherTalkWnd();
    EXPECT_EQ(ReadSettingInt("AnotherTalkWin", "cy", -1), 3);
    WriteSettingInt("AnotherTalkWin", "cy", -2);
    CAnotherTalkWnd& again = Open();
    EXPECT_EQ(again.Rows(), 0);
    EXPECT_FALSE(again.Expanded());
}

TEST_F(AnotherTalkWndTest, AutoPopExpandsAndChatCopiesCarryTheOwnName) {
    // The own player must exist before the talk is queued, because without one <name> stays in the
    // text as it is.
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    WriteSettingInt("AnotherTalkWin", "cy", 0);
    // Option 10 makes a new talk open a collapsed window: the row count goes from 0 to 1.
    GetClientSettings().block.OptionValues[10] = 1;
    GetClientSettings().block.OptionValues[7] = 0;
    CAnotherTalkWnd& w = Open();
    ASSERT_FALSE(w.Expanded());
    ClearChatLogLines();
    w.QueueTalk(20);
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_TRUE(w.Expanded());
    const std::u16string name = CCharaMngForCli::GetMyPlayer()->GetName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(w.Log().back().rows.text[0], u"hello " + name);
    ASSERT_EQ(GetChatLogLines().size(), 1u);
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"hello " + name);
}

TEST_F(AnotherTalkWndTest, TheLogOutlivesTheWindowUntilCleared) {
    CAnotherTalkWnd& w = Open();
    w.QueueTalk(11);
    CloseAnotherTalkWnd();
    Open();
    EXPECT_EQ(w.Log().size(), 1u);
    ClearAnotherTalkLog();
    EXPECT_TRUE(w.Log().empty());
}

TEST_F(AnotherTalkWndTest, AReplayShowsEveryLineAtOnceAndItsCloseIconCloses) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    GetClientSettings().block.OptionValues[7] = 0;
    // 999 is in no table, so the replay passes over it and goes on with 11.
    HeardTalkList() = {10, 999, 11};
    // Saving empties the heard list, which is why only the live talk 12 is in it at the end.
    ASSERT_TRUE(SaveCaptureTalkLog(31));
    Open().QueueTalk(12);  // a live talk, discarded by the replay
    // Chat copies are on here and talk 12 has just been shown, so its copy is cleared before the
    // replay is checked for making none.
    ClearChatLogLines();
    ReplayCaptureTalkLog(31);
    CAnotherTalkWnd& w = CAnotherTalkWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.Mode(), CAnotherTalkWnd::kReplay);
    EXPECT_EQ(std::u16string(w.GetText()), u"Talk Replay");
    // The clock has not been advanced, so these lines did not wait for their durations.
    EXPECT_EQ(LoggedFirstRows(), (std::vector<std::u16string>{u"ten a", u"ten b", u"eleven"}));
    EXPECT_TRUE(GetChatLogLines().empty()) << "no chat copies of a replay";
    EXPECT_EQ(HeardTalkList(), (std::vector<int32_t>{12})) << "replayed talks are not heard again";
    EXPECT_TRUE(w.style & vanta::kStyleCloseIcon);
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    EXPECT_FALSE(w.IsCreated());
}

// The real road: the game server's talk messages open the window.
TEST_F(AnotherTalkWndTest, TheServersTalkMessagesOpenAndFillTheWindow) {
    game_peer_test::GamePeerConnection connection;
    connection.Open();
    // The peer can send only once the client has connected, so this wait comes before the first
    // message.
    ASSERT_TRUE(PollUntil([&connection] { return connection.Peer().HasClient(); }));
    ASSERT_TRUE(connection.Peer().Send(realm::ScalarRecord(8116, {{2, 10}})));
    // The message arrives some time after Send returns, so the test polls for both the open window
    // and its first log entry before reading either.
    ASSERT_TRUE(PollUntil([] { return IsAnotherTalkWndOpen() && !CAnotherTalkWnd::Instance().Log().empty(); }));
    CAnotherTalkWnd& w = CAnotherTalkWnd::Instance();
    EXPECT_EQ(w.Kind(), 0);
    EXPECT_EQ(w.Log().back().line.label, u"Speaker10");
    EXPECT_EQ(HeardTalkList(), (std::vector<int32_t>{10}));
    ASSERT_TRUE(connection.Peer().Send(realm::ScalarRecord(7365, {{2, 30}})));
    // The same window serves both kinds: the message switches its kind to 1 without cutting off
    // talk 10.
    ASSERT_TRUE(PollUntil([&w] { return w.Kind() == 1 && w.CurrentTalk() == 10 && w.Pending().size() == 1; }))
        << "the story field's talk waits behind the running one";
    EXPECT_FALSE(w.ExpandButton().IsVisible()) << "story field talks have no voice controls";
    connection.Close();
}

}  // namespace
