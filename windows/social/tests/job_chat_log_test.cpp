// The chat log windows on a desktop of the test's own: the job chat log's
// filter buttons and knight-war button, and a job chat line stored from
// another thread while the main thread draws.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <chrono>
#include <future>
#include <string>

#include "services/log/chat_log_changes.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/thread/lock_manager.h"
#include "windows/social/chat_input.h"
#include "platform/window/messages.h"
#include "services/util/name_tables.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tooltip.h"
#include "windows/social/job_chat_log_window.h"
#include "windows/social/tests/social_desktop.h"

namespace {

// The window, the stored lines, the settings and the war flag outlive a single test, so each test
// starts by resetting them and ends by closing the window.
class JobChatLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        // Six set bits, one for each filter button from 0 to 5, so no channel starts hidden.
        GetClientSettings().block.JobLogChatWinType = 0x3F;
        GetClientSettings().block.SettingsFlags2 |= kSettings2JobChatLogEnable;  // no log file
        ClearJobChatLogLines();
        SetWorldKnightWarFlag(0);
    }
    void TearDown() override {
        // The window closes while the desktop it was opened on still exists.
        CloseJobChatLogWin();
        desktop_.TearDown();
    }
    static CJobChatLogWin& Log() { return CJobChatLogWin::Instance(); }

    SocialDesktop desktop_;
};

TEST_F(JobChatLogTest, FilterButtonsHideChannelsAndTheKnightWarButtonNeedsTheFlag) {
    AddJobChatLine(u"Brandt", u"novices, gather", 0);
    AddJobChatLine(u"Wren", u"fighters here", 1);
    OpenJobChatLogWin();
    ASSERT_TRUE(Log().IsCreated());
    Log().Rebuild(true);
    ASSERT_EQ(Log().ShownRows().size(), 2u);
    EXPECT_EQ(Log().ShownRows()[0]->label, u"Brandt");
    EXPECT_EQ(Log().ShownRows()[0]->labelColour, 0xFFFFFF00u);
    {
        // The knight-war channel's button shows only to a player in the field while the war runs.
        const SocialOwnPlayer own(700);
        // The flag has to be up before the refresh, which is where the sixth button's visibility
        // is worked out.
        SetWorldKnightWarFlag(1);
        Log().RefreshKnightWarButton();
        desktop_.Hand().CheckReach(true);
        // Each click flips one bit of the mask, so six clicks take 0x3F down to 0.
        for (int32_t c = 0; c < 6; ++c) desktop_.Hand().Click(*Log().FilterButton(c));
        desktop_.Hand().CheckReach(false);
        SetWorldKnightWarFlag(0);
    }
    EXPECT_EQ(GetClientSettings().block.JobLogChatWinType, 0u) << "every bit may be cleared";
    EXPECT_TRUE(Log().ShownRows().empty());
    // Filtering hides rows but keeps the stored lines: turning channel 1 back on brings Wren's
    // line back without adding it again.
    desktop_.Hand().Click(*Log().FilterButton(1));
    ASSERT_EQ(Log().ShownRows().size(), 1u);
    EXPECT_EQ(Log().ShownRows()[0]->text, u"fighters here");
    ASSERT_NE(Log().FilterButton(5), nullptr);
    // The flag dropped after the last refresh, so the button must be refreshed again before its
    // visibility is read.
    Log().RefreshKnightWarButton();
    EXPECT_FALSE(Log().FilterButton(5)->IsVisible()) << "no knight war: no sixth button";
    EXPECT_EQ(Log().FilterButton(5)->normalImage, 1721);
}

TEST_F(JobChatLogTest, ALineStoredFromAnotherThreadWhileTheWindowDrawsDoesNotDeadlock) {
    OpenJobChatLogWin();
    ASSERT_TRUE(Log().IsCreated());
    // Declared outside the locked block on purpose: the destructor of a future from std::async
    // waits for its thread. If the assertion below fails, the draw lock is released first, so a
    // worker stuck on it can finish and the test fails instead of hanging.
    std::future<void> stored;
    {
        // The main thread draws: it holds the draw lock and then wants the
        // container lock, while the other thread stores a line.
        LockKeeper_Draw drawing;
        // Without the async policy the call could be deferred and run on this same thread, which
        // would test nothing about the locks.
        stored = std::async(std::launch::async, [] { AddJobChatLine(u"Brandt", u"from the worker", 2); });
        ASSERT_EQ(stored.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "storing the line waited for the draw lock";
        // Reached only after the worker has finished, so it also shows that the worker gave the
        // container lock back.
        LockKeeper_Container reading;
    }
    // Rethrows anything the worker threw.
    stored.get();
    Log().Rebuild(false);
    ASSERT_EQ(Log().ShownRows().size(), 1u);
    EXPECT_EQ(Log().ShownRows()[0]->text, u"from the worker");
    // A long line wraps: only its first row carries the speaker.
    AddJobChatLine(u"Brandt", std::u16string(400, u'w').c_str(), 2);
    Log().Rebuild(false);
    const auto rows = Log().ShownRows();
    // Row 0 is still the worker's line, so the long one begins at row 1 and more than two rows
    // means it wrapped.
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[1]->label, u"Brandt");
    EXPECT_TRUE(rows.back()->label.empty());
}

}  // namespace

namespace {

// Client settings are not reset here, so a test that changes them puts them back itself.
class ChatLineWindowTest : public ::testing::Test {
protected:
    void SetUp() override { desktop_.SetUp(); }
    void TearDown() override {
        CloseLineChat();
        desktop_.TearDown();
    }
    SocialDesktop desktop_;
};

TEST_F(ChatLineWindowTest, ATypedCharacterFocusesTheChatLinesEditAndTheInputHandlerTypesIntoIt) {
    OpenLineChat();
    CLineChat& bar = CLineChat::Instance();
    ASSERT_TRUE(bar.IsCreated());
    vanta::CCtrlEdit* edit = GetChatLineEdit();
    ASSERT_EQ(edit->Control(), &bar.edit) << "the stand-in is bound to the real edit";
    // This call only moves the focus: the text ends as "hi", not "hhi", so the character reaches
    // the edit through WM_CHAR alone.
    vanta::CIMMWnd::FocusOnChar(edit, u'h', 0);
    EXPECT_EQ(vanta::GetUIState().focus, &bar.edit);
    EXPECT_EQ(vanta::CIMMWnd::GetTargetCtrl(), &bar.edit);
    int64_t result = 0;
    vanta::CIMMWnd::WindowProc(0, platform::WM_CHAR, u'h', 0, &result);
    vanta::CIMMWnd::WindowProc(0, platform::WM_CHAR, u'i', 0, &result);
    EXPECT_EQ(edit->GetText(), u"hi");
    // Mode buttons: the whisper button selects mode 3 and its picture shows it.
    desktop_.Hand().Click(bar.ModeButton(chat_mode::kParty));
    EXPECT_EQ(GetClientSettings().block.ChatMode, chat_mode::kParty);
    EXPECT_EQ(bar.EffectiveMode(), chat_mode::kParty);
    // A button whose mode is in effect shows its base picture plus 3: 418 here, and 410 for normal
    // chat below.
    EXPECT_EQ(bar.ModeButton(chat_mode::kParty).normalImage, 415 + 3);
    // The override changes only the effective mode. The stored choice stays on party, which is why
    // releasing the key brings party back.
    bar.UpdateEffectiveMode(true, false);
    EXPECT_EQ(bar.EffectiveMode(), chat_mode::kNormal) << "Ctrl while the party is selected: normal chat";
    EXPECT_EQ(bar.ModeButton(chat_mode::kNormal).normalImage, 407 + 3);
    bar.UpdateEffectiveMode(false, false);
    EXPECT_EQ(bar.EffectiveMode(), chat_mode::kParty);
    GetClientSettings().block.ChatMode = 0;
}

TEST_F(ChatLineWindowTest, TheModeAndEmotionButtonsHaveTheTipsOfTheirIds) {
    BuildJobNameTable();  // the start-up's tip table, from the text table
    SetToolTipTextCallback(GetMainTipText);
    OpenLineChat();
    CLineChat& bar = CLineChat::Instance();
    vanta::CToolTip* tips = vanta::CCtrlBase::GetDesktop()->ToolTip();
    ASSERT_NE(tips, nullptr);
    const struct {
        int32_t mode;
        const char16_t* tip;
    } cases[] = {{chat_mode::kNormal, u"Normal chat"}, {chat_mode::kWhisper, u"Whisper"}, {chat_mode::kChatroom, u"Chat room"}};
    for (const auto& c : cases) {
        const vanta::CToolTip::Region* region = tips->FindTool(&bar.ModeButton(c.mode), 0);
        // Stops before the null region would be read, and prints the mode that has no tip.
        ASSERT_NE(region, nullptr) << c.mode;
        EXPECT_EQ(region->text, c.tip);
    }
    // The callback is shared by the whole process, so it is removed before the next test.
    SetToolTipTextCallback(nullptr);
}

}  // namespace
