#include "app/shop_buttons.h"

#include <string>

#include "app/desktop/desktop.h"
#include "app/loading_task.h"
#include "app/settings/client_settings.h"
#include "app/web_links.h"
#include "core/text/text_table.h"
#include "media/sns_manager.h"
#include "session/account_session.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect.h"

namespace {

constexpr char16_t kDesktopWindow[] = u"UI_DESKTOP";
// SetWindowPos: no size, no z-order change, no activation.
constexpr uint32_t kMoveOnly = 0x1 | 0x4 | 0x10;

constexpr DesktopButtonDesc kChargeShop = {kChargeShopButtonId,
                                           {2126, 2129, 2127, 2126, 2130},
                                           "LOCAL_SYSTEM_TIP_CHARGESHOPOPENBTN",
                                           u"CHGSHOPBTN",
                                           u"CHGSHOPBTN/CODE[@KEY='fromscrright']"};
// Created at its "fromscrright" offset, re-placed at its "newuitype" one.
constexpr DesktopButtonDesc kLottery = {kLotteryButtonId,
                                        {2131, 2134, 2132, 2131, 2135},
                                        "LOCAL_SYSTEM_TIP_LOTOBVYROPENBTN",
                                        u"LOTOFVYRBTN",
                                        u"LOTOFVYRBTN/CODE[@KEY='newuitype']"};
constexpr DesktopButtonDesc kBrowser = {kBrowserButtonId,
                                        {2136, 2139, 2137, 2136, 2140},
                                        "LOCAL_SYSTEM_TIP_BROWSERBTN",
                                        u"BROWSERBTN",
                                        u"BROWSERBTN/CODE[@KEY='fromscrright']"};

// What decides whether a button of the two may exist.
struct ButtonRule {
    const char* switchText;  // edition switch that must read "1"
    bool switchForChannel3;  // whether channel type 3 also needs the switch
    int32_t windowId;
    const char16_t* createOffsetKey;
};

constexpr ButtonRule kChargeShopRule = {"LOCAL_SYSTEM_CHARGESHOPOPENBTN", false, kChargeShopWindowId,
                                        u"CHGSHOPBTN/CODE[@KEY='fromscrright']"};
constexpr ButtonRule kLotteryRule = {"LOCAL_SYSTEM_LOTOFVYROPENBTN", true, kLotteryWindowId,
                                     u"LOTOFVYRBTN/CODE[@KEY='fromscrright']"};

CChargeShopOpenBtnWnd g_chargeShop;
CLotOfVYROpenBtnWnd g_lottery;
CBrowserOpenBtnWnd g_browser;
int32_t g_gameMode = 0;

int32_t DesktopWidth() {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop ? desktop->Width() : 0;
}

int32_t LayoutInt(const char16_t* key) {
    int32_t value = 0;
    GetWindowParamInt(&value, WindowParamDoc::FindWindowId(kDesktopWindow), key);
    return value;
}

// Whether the account's channel type and the edition switch allow the button.
bool ChannelAllows(const ButtonRule& rule) {
    const uint8_t channel = GetAccountChannelType();
    if (channel == 1) return false;
    const bool needsSwitch = channel == 0 || channel == 2 || (channel == 3 && rule.switchForChannel3);
    return !needsSwitch || LookupTextF("%s", rule.switchText) == u"1";
}

// Both buttons: removed in game mode 1, activated when open, else created.
void Refresh(CDesktopButtonWnd& window, const ButtonRule& rule, const char16_t* layoutPart) {
    if (!ChannelAllows(rule)) return;
    if (g_gameMode == 1) {
        if (window.IsCreated()) window.Destroy();
        return;
    }
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    const LayoutBox box = GetLayoutBox(WindowParamDoc::FindWindowId(kDesktopWindow), layoutPart);
    const int32_t left = DesktopWidth() - LayoutInt(rule.createOffsetKey);
    window.CreateOnDesktop(vanta::Rect{left, box.py, left + box.cx, box.py + box.cy}, rule.windowId);
}

const char* LotteryUrlKey() {
    if (GetAccountChannelType() == 3) return "GAME_OPENLOTOFVYRPAGEBTN_URL_WARRENDY_JPN";
    if (PortalStartFlag & 1) return "GAME_OPENLOTOFVYRPAGEBTN_URL_KESTRIL_JPN";
    return "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN";
}

}  // namespace

// ---- the button window ----

int32_t CDesktopButtonWnd::CreateOnDesktop(const vanta::Rect& rect, int32_t windowId) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || IsCreated()) return 0;
    if (!vanta::CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, u"", vanta::kStyleVisible, rect,
                                    desktop, windowId)) {
        return 0;
    }
    if (!OnCreate()) {
        Destroy();
        return 0;
    }
    return 1;
}

int32_t CDesktopButtonWnd::OnCreate() {
    if (!button.Create(vanta::kStyleVisible, vanta::Rect{0, 0, Width(), Height()}, this, desc_.buttonId)) return 0;
    button.SetImages(desc_.images[0], desc_.images[1], desc_.images[2]);
    button.SetFocusAndDisabledImages(desc_.images[3], desc_.images[4]);
    if (vanta::CCtrlDesktop* desktop = GetDesktop(); desktop && desktop->ToolTip()) {
        const std::u16string text = LookupTextF("%s", desc_.toolTipText);
        desktop->ToolTip()->AddTool(&button, text.c_str(), nullptr, 0);
    }
    return CCtrlDialog::OnCreate();
}

void CDesktopButtonWnd::LayoutBtnIcons() {
    CCtrlDialog::LayoutBtnIcons();
    // The move lays the window out again; the guard ends that round.
    if (placing_ || !IsCreated()) return;
    placing_ = true;
    const LayoutBox box = GetLayoutBox(WindowParamDoc::FindWindowId(kDesktopWindow), desc_.layoutPart);
    SetWindowPos(0, DesktopWidth() - LayoutInt(desc_.layoutOffsetKey), box.py, 0, 0, kMoveOnly);
    placing_ = false;
}

CChargeShopOpenBtnWnd::CChargeShopOpenBtnWnd() : CDesktopButtonWnd(kChargeShop) {}

int32_t CChargeShopOpenBtnWnd::OnCommand(int32_t command) {
    if (!IsLoadingComplete() || command != kChargeShopButtonId) return 0;
    SendChat(u"/vcashshop");
    return 1;
}

CLotOfVYROpenBtnWnd::CLotOfVYROpenBtnWnd() : CDesktopButtonWnd(kLottery) {}

int32_t CLotOfVYROpenBtnWnd::Update() {
    if (IsCreated() && !IsVisible() && ScreenshotMode == 0 && !IsSnsPosting() && IsPartnerProtectStageRunning()) {
        ShowWindow(1);
    }
    return CDesktopButtonWnd::Update();
}

int32_t CLotOfVYROpenBtnWnd::OnCommand(int32_t command) {
    if (!IsLoadingComplete()) return 0;
    if (command == kLotteryButtonId) OpenWebAddress(LookupTextF("%s", LotteryUrlKey()));
    return 1;
}

CBrowserOpenBtnWnd::CBrowserOpenBtnWnd() : CDesktopButtonWnd(kBrowser) {}

int32_t CBrowserOpenBtnWnd::OnCommand(int32_t command) {
    if (command != kBrowserButtonId) return 0;
    OpenWebAddress(LookupTextF("LOCAL_SYSTEM_BROWSERBTN_URL"));
    return 1;
}

// ---- refresh and close ----

int32_t GetGameModeValue() { return g_gameMode; }
void SetGameModeValue(int32_t value) { g_gameMode = value; }

void RefreshChargeShopOpenButton() { Refresh(g_chargeShop, kChargeShopRule, kChargeShop.layoutPart); }
void RefreshLotOfVYROpenButton() { Refresh(g_lottery, kLotteryRule, kLottery.layoutPart); }

void CloseChargeShopButton() {
    if (g_chargeShop.IsCreated()) g_chargeShop.Destroy();
}

void CloseLotteryButton() {
    if (g_lottery.IsCreated()) g_lottery.Destroy();
}

CChargeShopOpenBtnWnd& GetChargeShopButton() { return g_chargeShop; }
CLotOfVYROpenBtnWnd& GetLotteryButton() { return g_lottery; }
CBrowserOpenBtnWnd& GetBrowserButton() { return g_browser; }

void HideChargeShopButton() {
    if (!g_chargeShop.IsCreated() || !g_chargeShop.IsVisible()) return;
    g_chargeShop.ShowWindow(0);
    g_chargeShop.EnableWindow(0);
}
