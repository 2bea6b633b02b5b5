/*
 * Creates, places and removes the desktop's shortcut button windows and carries out their clicks.
 * A refresh call checks the account's channel and the edition switch, then the game mode, and only
 * then creates, activates or destroys the window. A created window fills itself with one button,
 * adds its tooltip and afterwards moves back to its place on each layout pass. The window objects
 * are function-local statics that outlive their on-screen windows, so IsCreated tells whether
 * there is anything to act on.
 */
#include "app/shop_buttons.h"

#include <string>

#include "app/desktop/desktop.h"
#include "app/loading_task.h"
#include "services/settings/client_settings.h"
#include "services/web_links.h"
#include "core/text/text_table.h"
#include "session/account_session.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tooltip.h"
#include "game/partner_protect.h"
#include "windows/social/chat_input.h"

namespace {

constexpr char16_t kDesktopWindow[] = u"UI_DESKTOP";
constexpr uint32_t kExStyleTopmost = 0x8;

// The rule for creating a button, kept apart from DesktopButtonDesc, which covers its looks and
// its later place.
struct ButtonSwitch {
    const char* switchText;  // edition switch that must read "1"
    bool switchForChannel3;  // whether channel type 3 also needs the switch
    const char16_t* createOffsetKey;
};

constexpr ButtonSwitch kChargeShopSwitch = {"LOCAL_SYSTEM_CHARGESHOPOPENBTN", false,
                                            u"CHGSHOPBTN/CODE[@KEY='fromscrright']"};
constexpr ButtonSwitch kLotterySwitch = {"LOCAL_SYSTEM_LOTOFVYROPENBTN", true,
                                         u"LOTOFVYRBTN/CODE[@KEY='fromscrright']"};

// The pictures run normal, pressed, hover, focus, disabled; focus reuses the normal picture 2126.
const DesktopButtonDesc kChargeShopDesc = {kChargeShopButtonId, 2126, 2129, 2127, 2126, 2130,
                                           "LOCAL_SYSTEM_TIP_CHARGESHOPOPENBTN", u"CHGSHOPBTN",
                                           u"CHGSHOPBTN/CODE[@KEY='fromscrright']"};
// The lottery button is created at one layout offset and kept at another.
const DesktopButtonDesc kLotteryDesc = {kLotteryButtonId, 2131, 2134, 2132, 2131, 2135,
                                        "LOCAL_SYSTEM_TIP_LOTOBVYROPENBTN", u"LOTOFVYRBTN",
                                        u"LOTOFVYRBTN/CODE[@KEY='newuitype']"};
const DesktopButtonDesc kBrowserDesc = {kBrowserButtonId, 2136, 2139, 2137, 2136, 2140, "LOCAL_SYSTEM_TIP_BROWSERBTN",
                                        u"BROWSERBTN", u"BROWSERBTN/CODE[@KEY='fromscrright']"};

// Storing a new value touches no window; it takes effect at the next refresh.
int32_t g_gameMode = 0;

WindowParamId DesktopLayout() { return WindowParamDoc::FindWindowId(kDesktopWindow); }

int32_t LayoutInt(const char16_t* path) {
    // Starts at 0, so a lookup that stores nothing yields 0.
    int32_t value = 0;
    GetWindowParamInt(&value, DesktopLayout(), path);
    return value;
}

// Whether the account's channel type and the edition switch allow the button.
bool ChannelAllows(const ButtonSwitch& rule) {
    // Channel 1 never gets the button, and channels 0 and 2 need the switch to read "1". Channel 3
    // needs it for the lottery but not for the cash shop. Any other channel is allowed without a
    // switch.
    const uint8_t channel = GetAccountChannelType();
    if (channel == 1) return false;
    const bool needsSwitch = channel == 0 || channel == 2 || (channel == 3 && rule.switchForChannel3);
    return !needsSwitch || LookupTextF("%s", rule.switchText) == u"1";
}

void CreateButtonWindow(CDesktopButtonWnd& window, const DesktopButtonDesc& desc, const ButtonSwitch& rule,
                        int32_t windowId) {
    CDesktop& desktop = GetDesktop();
    const LayoutBox box = GetLayoutBox(DesktopLayout(), desc.layoutPart);
    // The offset counts back from the right edge: on a desktop 1024 wide an offset of 100 puts the
    // left edge at 924.
    const int32_t left = desktop.GetRect().Width() - LayoutInt(rule.createOffsetKey);
    const vanta::Rect rect{left, box.py, left + box.cx, box.py + box.cy};
    // Naming the base class calls CCtrlWindow's own Create without virtual dispatch. OnCreate runs
    // only if that succeeds, so no button is added to a window that was not made.
    if (window.vanta::CCtrlWindow::Create(kExStyleTopmost, vanta::kKindWindow, u"",
                                          vanta::kStyleVisible | vanta::kStyleWindow, rect, &desktop, windowId)) {
        window.OnCreate();
    }
}

// Both buttons: removed in game mode 1, activated when open, else created.
void Refresh(CDesktopButtonWnd& window, const DesktopButtonDesc& desc, const ButtonSwitch& rule, int32_t windowId) {
    // A channel that is not allowed returns before the mode check, so a window that already exists
    // is left as it is.
    if (!ChannelAllows(rule)) return;
    if (g_gameMode == 1) {
        if (window.IsCreated()) window.Destroy();
        return;
    }
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateButtonWindow(window, desc, rule, windowId);
}

// The channel type is tested before the portal flag, so channel 3 gets its own page even when the
// account id also set PortalStartFlag.
const char* LotteryUrlKey() {
    if (GetAccountChannelType() == 3) return "GAME_OPENLOTOFVYRPAGEBTN_URL_WARRENDY_JPN";
    if (PortalStartFlag & 1) return "GAME_OPENLOTOFVYRPAGEBTN_URL_KESTRIL_JPN";
    return "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN";
}

}  // namespace

int32_t CDesktopButtonWnd::OnCreate() {
    // The button's rectangle is relative to the window, hence the origin 0, 0 with the window's
    // full size.
    const vanta::Rect client{0, 0, Width(), Height()};
    button_.Create(vanta::kStyleVisible, client, this, desc_.buttonId);
    button_.SetImages(desc_.normal, desc_.pressed, desc_.hover);
    button_.SetFocusAndDisabledImages(desc_.focus, desc_.disabled);
    if (vanta::CToolTip* tip = ::GetDesktop().ToolTip()) {
        const std::u16string text = LookupTextF("%s", desc_.tipText);
        tip->AddTool(&button_, text.c_str(), nullptr, 0);
    }
    return CCtrlDialog::OnCreate();
}

void CDesktopButtonWnd::LayoutBtnIcons() {
    CCtrlDialog::LayoutBtnIcons();
    // placing_ guards against re-entry: if the move below sets off another layout pass, that pass
    // stops here instead of moving the window again without end.
    if (placing_ || !IsCreated()) return;
    placing_ = true;
    // Read afresh on each pass, so the window follows a change of the desktop's width.
    const int32_t x = ::GetDesktop().GetRect().Width() - LayoutInt(desc_.placeOffsetKey);
    const int32_t y = GetLayoutBox(DesktopLayout(), desc_.layoutPart).py;
    SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
    placing_ = false;
}

CChargeShopOpenBtnWnd::CChargeShopOpenBtnWnd() : CDesktopButtonWnd(kChargeShopDesc) {}

int32_t CChargeShopOpenBtnWnd::OnCommand(int32_t id) {
    if (!IsLoadingComplete() || id != kChargeShopButtonId) return 0;
    SendChat(u"/vcashshop");
    return 1;
}

CLotOfVYROpenBtnWnd::CLotOfVYROpenBtnWnd() : CDesktopButtonWnd(kLotteryDesc) {}

// Once loading is complete this returns 1 for any id, unlike the other two buttons, which return 0
// for ids that are not theirs.
int32_t CLotOfVYROpenBtnWnd::OnCommand(int32_t id) {
    if (!IsLoadingComplete()) return 0;
    if (id == kLotteryButtonId) OpenWebAddress(LookupTextF("%s", LotteryUrlKey()));
    return 1;
}

int32_t CLotOfVYROpenBtnWnd::Update() {
    // The button stays hidden in screenshot mode and while the post window is open, even if the
    // stage is running.
    if (!IsVisible() && !ScreenshotMode && !IsPostWinOpen() && IsPartnerProtectStageRunning()) ShowWindow(1);
    return CDesktopButtonWnd::Update();
}

CBrowserOpenBtnWnd::CBrowserOpenBtnWnd() : CDesktopButtonWnd(kBrowserDesc) {}

int32_t CBrowserOpenBtnWnd::OnCommand(int32_t id) {
    if (id != kBrowserButtonId) return 0;
    OpenWebAddress(LookupTextF("LOCAL_SYSTEM_BROWSERBTN_URL"));
    return 1;
}

// Built on first use, and the same object is returned from then on, so a window closed and later
// refreshed is created again on it.
CChargeShopOpenBtnWnd& GetChargeShopButton() {
    static CChargeShopOpenBtnWnd window;
    return window;
}

CLotOfVYROpenBtnWnd& GetLotteryButton() {
    static CLotOfVYROpenBtnWnd window;
    return window;
}

CBrowserOpenBtnWnd& GetBrowserButton() {
    static CBrowserOpenBtnWnd window;
    return window;
}

int32_t GetGameModeValue() { return g_gameMode; }
void SetGameModeValue(int32_t value) { g_gameMode = value; }

void RefreshChargeShopOpenButton() {
    Refresh(GetChargeShopButton(), kChargeShopDesc, kChargeShopSwitch, kChargeShopWindowId);
}
void RefreshLotOfVYROpenButton() { Refresh(GetLotteryButton(), kLotteryDesc, kLotterySwitch, kLotteryWindowId); }

void CloseChargeShopButton() {
    if (GetChargeShopButton().IsCreated()) GetChargeShopButton().Destroy();
}

void CloseLotteryButton() {
    if (GetLotteryButton().IsCreated()) GetLotteryButton().Destroy();
}

// The window is hidden but not destroyed, so a later refresh finds it created and activates it
// instead of building a new one.
void HideChargeShopButton() {
    CChargeShopOpenBtnWnd& window = GetChargeShopButton();
    if (!window.IsCreated() || !window.IsVisible()) return;
    window.ShowWindow(0);
    window.EnableWindow(0);
}
