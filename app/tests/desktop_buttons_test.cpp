/*
 * Checks which addresses may be passed to the system's URL opener, when the desktop's shop and
 * lottery buttons open, close and hide, and how an alarm's minutes become a timer period. The
 * button tests set the channel type, the game mode and the text table, call a refresh function and
 * look at the window it opened or closed. Button commands end in a recording opener, so no browser
 * starts and the addresses can be compared. Desktop, buttons, texts and modes are shared by the
 * whole process, and the fixture's destructor resets them for the next test.
 */
#include "app/shop_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "services/web_links.h"
#include "ui/toolkit/tooltip.h"
#include "game/partner_protect.h"
#include "core/text/text_table.h"
#include "platform/os/url_opener.h"
#include "session/account_session.h"
#include "ui/framework/window_params.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsOpen) {
    struct Case {
        const char16_t* text;
        bool allowed;
    };
    const Case cases[] = {
        {u"https://example.com/lottery?a=1", true},
        {u"HTTP://Example.com", true},
        {u"http://", false},                    // no host
        {u"https:///etc/passwd", false},        // no host
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"/usr/bin/xterm", false},
        {u"--help", false},                     // would be an option of the opener
        {u"https://a.example/\nrm", false},     // a control character
        {u"http://a.example/ b", false},        // a space
        {u"", false},
        {u" https://a.example", false},
    };
    // Stands in for the system's opener and keeps the addresses it is given.
    platform::RecordingUrlOpener opener;
    platform::SetUrlOpenerBackend(&opener);
    size_t expectedOpens = 0;
    for (const Case& c : cases) {
        // The distance from the start of the array is the row's number; this works only because c
        // is a reference into the array and not a copy.
        EXPECT_EQ(IsWebAddress(c.text), c.allowed) << (&c - cases);
        // Opening has to apply the same rule as the test above it and report a refusal as false.
        EXPECT_EQ(OpenWebAddress(c.text), c.allowed);
        if (c.allowed) ++expectedOpens;
    }
    // Refused rows must leave no trace: two rows are allowed, so exactly two addresses are
    // recorded. Stops on failure, because an element is read next.
    ASSERT_EQ(opener.opened.size(), expectedOpens);
    EXPECT_EQ(opener.opened[0], "https://example.com/lottery?a=1");
    // The opener is a local object and has to be unregistered before it goes out of scope.
    platform::SetUrlOpenerBackend(nullptr);
}

class DesktopButtonsTest : public ::testing::Test {
protected:
    // No real desktop is started: it is only given a size and marked as created, which is enough
    // for the buttons to open on it. The size matters, since the shop button is placed from the
    // right edge.
    DesktopButtonsTest() {
        platform::SetUrlOpenerBackend(&opener_);
        GetDesktop().SetRect(platform::Rect{0, 0, 1024, 768});
        GetDesktop().SetCreated(true);
        const std::string_view params =
            "<Config><WindowParam><UI_DESKTOP><CHGSHOPBTN><CODE KEY=\"py\">40</CODE><CODE KEY=\"cx\">64</CODE>"
            "<CODE KEY=\"cy\">32</CODE><CODE KEY=\"fromscrright\">100</CODE></CHGSHOPBTN></UI_DESKTOP>"
            "</WindowParam></Config>";
        WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(params.data()), params.size());
        // The shop's switch is on and the lottery's is off. One of the two lottery addresses is a
        // file address, so that a refusal can be tested through the button itself.
        SetTexts("LOCAL_SYSTEM_CHARGESHOPOPENBTN,\"1\"\r\nLOCAL_SYSTEM_LOTOFVYROPENBTN,\"0\"\r\n"
                 "GAME_OPENLOTOFVYRPAGEBTN_URL_WARRENDY_JPN,\"https://lottery.example/w\"\r\n"
                 "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN,\"file:///tmp/x\"\r\n"
                 "LOCAL_SYSTEM_BROWSERBTN_URL,\"http://news.example\"\r\n");
    }
    ~DesktopButtonsTest() override {
        // The buttons are closed while the desktop, their parent, still counts as created.
        CloseChargeShopButton();
        CloseLotteryButton();
        GetDesktop().SetCreated(false);
        SetGameModeValue(0);
        SetAccountChannelType(0);
        WindowParamDoc::Instance().Clear();
        GetTextTable().Clear();
        platform::SetUrlOpenerBackend(nullptr);
    }
    // A function of its own because ASSERT_TRUE returns from the function it stands in, which the
    // constructor that calls this could not do.
    void SetTexts(const std::string& csv) { ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size())); }

    platform::RecordingUrlOpener opener_;
};

TEST_F(DesktopButtonsTest, ChargeShopButtonFollowsChannelSwitchAndGameMode) {
    SetAccountChannelType(1);  // never a button
    RefreshChargeShopOpenButton();
    EXPECT_FALSE(GetChargeShopButton().IsCreated());

    SetAccountChannelType(0);
    RefreshChargeShopOpenButton();
    // The same object is used after the window is closed at the end, so created is a state of the
    // object and not its lifetime.
    CChargeShopOpenBtnWnd& window = GetChargeShopButton();
    ASSERT_TRUE(window.IsCreated());
    // From the parameters: left is 1024 - 100 = 924, right 924 + 64 = 988, top 40 and bottom 40 +
    // 32 = 72.
    EXPECT_EQ(window.rect, (platform::Rect{924, 40, 988, 72}));
    EXPECT_EQ(window.parent, &GetDesktop());
    EXPECT_NE(window.exStyle & vanta::kExStyleTopmost, 0u);
    EXPECT_EQ(window.Button().id, kChargeShopButtonId);  // the button fills the window
    EXPECT_EQ(window.Button().rect, (platform::Rect{0, 0, 64, 32}));
    EXPECT_EQ(window.Button().normalImage, 2126);
    EXPECT_EQ(window.Button().disabledImage, 2130);
    ASSERT_NE(GetDesktop().ToolTip()->FindTool(&window.Button(), 0), nullptr);
    // Takes the activation away from the button first, so that the next check proves the refresh
    // gave it back.
    GetDesktop().Activate();
    RefreshChargeShopOpenButton();  // already open: only activated
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &window);

    // Drawing changes state here: it hides and disables the button but does not close it.
    GetDesktop().Draw();  // the desktop keeps the cash-shop button off the screen
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.IsEnabled());

    // With game mode 1 a refresh closes a button that is already open.
    SetGameModeValue(1);
    RefreshChargeShopOpenButton();
    EXPECT_FALSE(window.IsCreated());
}

TEST_F(DesktopButtonsTest, LotteryNeedsItsSwitchAlsoOnChannelThree) {
    SetAccountChannelType(3);
    RefreshChargeShopOpenButton();  // channel 3: no text test for the cash shop
    RefreshLotOfVYROpenButton();    // but the lottery's switch reads "0"
    EXPECT_TRUE(GetChargeShopButton().IsCreated());
    EXPECT_FALSE(GetLotteryButton().IsCreated());
    SetTexts("LOCAL_SYSTEM_LOTOFVYROPENBTN,\"1\"\r\n");
    RefreshLotOfVYROpenButton();
    CLotOfVYROpenBtnWnd& lottery = GetLotteryButton();
    ASSERT_TRUE(lottery.IsCreated());
    // Hidden with the other windows, it comes back by itself during a partner-protect stage.
    lottery.ShowWindow(0);
    // Outside the stage an update leaves the hidden button alone; this is the control for the
    // check that follows.
    lottery.Update();
    EXPECT_FALSE(lottery.IsVisible());
    SetPartnerProtectStageRunning(true);
    lottery.Update();
    EXPECT_TRUE(lottery.IsVisible());
    // The fixture's destructor does not reset this flag, so the test has to.
    SetPartnerProtectStageRunning(false);
    CloseLotteryButton();
    EXPECT_FALSE(GetLotteryButton().IsCreated());
}

TEST_F(DesktopButtonsTest, TheLotteryButtonStaysUpWhenLoadingHidesEveryWindow) {
    SetAccountChannelType(3);
    SetTexts("LOCAL_SYSTEM_LOTOFVYROPENBTN,\"1\"\r\n");
    RefreshChargeShopOpenButton();
    RefreshLotOfVYROpenButton();
    CLotOfVYROpenBtnWnd& lottery = GetLotteryButton();
    CChargeShopOpenBtnWnd& shop = GetChargeShopButton();
    ASSERT_TRUE(lottery.IsCreated() && shop.IsCreated());
    // The button is pinned only for the length of this call, which is why it survives here and not
    // the plain hide below.
    HideAllWindowsKeepingLotteryButton();
    EXPECT_TRUE(lottery.IsVisible());
    EXPECT_FALSE(shop.IsVisible());
    EXPECT_EQ(lottery.pinned, 0);  // unpinned again: the next hide-all takes it
    GetDesktop().ShowAllWindows(false);
    EXPECT_FALSE(lottery.IsVisible());
    // Without a lottery button nothing is made visible.
    CloseLotteryButton();
    HideAllWindowsKeepingLotteryButton();
    EXPECT_FALSE(lottery.IsVisible());
    // Undoes the hiding, which would otherwise last into the next test.
    GetDesktop().ShowAllWindows(true);
}

TEST_F(DesktopButtonsTest, ButtonCommandsOpenOnlyWebAddresses) {
    SetAccountChannelType(3);
    CLotOfVYROpenBtnWnd& lottery = GetLotteryButton();
    // The command works although no window was created; channel 3 selects the first of the two
    // lottery addresses.
    EXPECT_EQ(lottery.OnCommand(kLotteryButtonId), 1);
    EXPECT_EQ(lottery.OnCommand(4000), 1);  // any other command once loaded
    SetAccountChannelType(0);
    // The result 1 means that the command was handled, not that a page opened. Channel 0 selects
    // the file address, and only the list of opened addresses shows the refusal.
    EXPECT_EQ(lottery.OnCommand(kLotteryButtonId), 1);  // a file address: refused
    EXPECT_EQ(GetBrowserButton().OnCommand(kBrowserButtonId), 1);
    EXPECT_EQ(GetBrowserButton().OnCommand(1), 0);
    // Compares the whole list in order, so a page opened by command 4000 or by the file address
    // would fail here.
    EXPECT_EQ(opener_.opened, (std::vector<std::string>{"https://lottery.example/w", "http://news.example"}));
    EXPECT_EQ(GetChargeShopButton().OnCommand(1), 0);
}

TEST(AlarmTimer, MinutesBecomeAPeriodThatCannotOverflow) {
    struct Case {
        int32_t minutes, period;
    };
    // Minutes are multiplied by 60000, and zero or less gives 0. 35791 minutes make 2147460000,
    // the last full minute that fits in an int32_t; 35792 would make 2147520000, above the limit
    // of 2147483647, so larger values are held at 35791 minutes.
    const Case cases[] = {{0, 0}, {-5, 0}, {1, 60000}, {30, 1800000}, {35791, 2147460000}, {40000, 2147460000},
                          {INT32_MAX, 2147460000}};
    for (const Case& c : cases) EXPECT_EQ(AlarmIntervalFromMinutes(c.minutes), c.period) << c.minutes;
}

}  // namespace
