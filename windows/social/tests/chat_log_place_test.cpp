// Where the chat logs open by default on the 1024 x 768 screen of the sample
// layouts: clear of the shortcut menu along the screen's bottom, which the
// game entry opens last (on top).
#include <gtest/gtest.h>

#include <string>

#include "game/partner_protect.h"
#include "services/desktop_view.h"
#include "services/settings/client_settings.h"
#include "tools/hud_samples.h"
#include "ui/framework/shortcut_menu_data.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "windows/social/job_chat_log_window.h"
#include "windows/social/log_window.h"
#include "windows/social/tests/social_desktop.h"

namespace {

class ChatLogPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        GetClientSettings().block.SettingsFlags2 |= kSettings2JobChatLogEnable;  // no log file
        const std::string menu = tools::SampleShortcutMenu();
        ShortcutMenuData::Instance().Reset();
        ASSERT_TRUE(ShortcutMenuData::Instance().Load(menu.data(), menu.size()));
    }
    void TearDown() override {
        CloseShortcutMenuWnd();
        CloseJobChatLogWin();
        CloseChatLogWnd();
        ShortcutMenuData::Instance().Reset();
        desktop_.TearDown();
    }
    static bool Overlap(const vanta::Rect& a, const vanta::Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    SocialDesktop desktop_;
};

TEST_F(ChatLogPlaceTest, TheLogsOpenAboveTheShortcutMenu) {
    OpenChatLogWnd();
    OpenJobChatLogWin();
    OpenShortcutMenuWnd();
    const CShortcutMenuWnd& menu = CShortcutMenuWnd::Instance();
    ASSERT_TRUE(menu.IsCreated());
    const vanta::Rect& log = CLogWin::Instance().rect;
    const vanta::Rect& jobLog = CJobChatLogWin::Instance().rect;
    ASSERT_TRUE(CLogWin::Instance().IsCreated());
    ASSERT_TRUE(CJobChatLogWin::Instance().IsCreated());
    // The menu window spans its bar and row buttons on both sides of the
    // toggle button.
    EXPECT_FALSE(Overlap(log, menu.rect)) << log.top << ".." << log.bottom << " menu from " << menu.rect.top;
    EXPECT_FALSE(Overlap(jobLog, menu.rect)) << jobLog.top << ".." << jobLog.bottom << " menu from " << menu.rect.top;
    EXPECT_GE(log.top, 300) << "still at the bottom left";
}

// A log hidden with the other windows comes back by itself on the next frame
// of a partner-protect stage, but not while a screenshot hides the interface.
TEST_F(ChatLogPlaceTest, APartnerProtectStageBringsTheHiddenLogBack) {
    OpenChatLogWnd();
    CLogWin& log = CLogWin::Instance();
    ASSERT_TRUE(log.IsCreated());
    log.ShowWindow(0);
    desktop_.Hand().Frames();
    EXPECT_FALSE(log.IsVisible()) << "off the stage it stays hidden";
    SetPartnerProtectStageRunning(true);
    ScreenshotMode = 1;
    desktop_.Hand().Frames();
    EXPECT_FALSE(log.IsVisible()) << "the screenshot mode hides the whole interface";
    ScreenshotMode = 0;
    desktop_.Hand().Frames();
    EXPECT_TRUE(log.IsVisible());
    SetPartnerProtectStageRunning(false);
}

}  // namespace
