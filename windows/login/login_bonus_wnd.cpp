/*
 * Shows the own player's points in a count window and keeps a clickable icon docked to its side.
 * Both windows are single static objects that reach each other through Instance(), and each one's
 * Update passes activation to the other so that they come forward together. The icon's enabled
 * flag is set from outside; it picks the sprite, switches hover tracking on and decides whether a
 * double-click sends the warp command or only logs the reason it can't.
 */
#include "windows/login/login_bonus_wnd.h"

#include <string>

#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/field_map.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCountStyle = 0x10C00000;
constexpr uint32_t kIconStyle = 0x10000000;
constexpr uint32_t kLoginBonusWndStaticStyle = 0x10000000;
constexpr int32_t kLoginBonusWndStaticId = 16;
constexpr int32_t kTextFont = 1;
constexpr uint32_t kTextAlign = 0x28;
constexpr uint32_t kLoginBonusWndWhite = 0xFFFFFFFF;
constexpr int32_t kFrameFirstSprite = 85;
constexpr int32_t kSpriteNormal = 3717;
constexpr int32_t kSpriteHover = 3718;
constexpr int32_t kSpriteDisabled = 3719;
constexpr int32_t kHandledCommand = 385;
constexpr size_t kCountTextMax = 255;

WindowParamId LayoutId() { return WindowParamDoc::FindWindowId(u"UI_LOGINBONUSCOUNT_WND"); }

// The layout gives a position and a size, while Rect holds edges: px 10 with cx 40 becomes left
// 10, right 50.
Rect PartRect(const char16_t* part) {
    const LayoutBox b = GetLayoutBox(LayoutId(), part);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// The nine-part frame of UI sprites 85 to 93.
vanta::FrameImageSet& CountFrameSet() {
    // Static because the window is given its address in OnCreate and the images must outlive that
    // call. The sprites are looked up again on each call.
    static vanta::FrameImageSet set;
    for (int32_t i = 0; i < 9; ++i) vanta::LookupUiSpriteImage(kFrameFirstSprite + i, &set.images[i]);
    return set;
}

void LoginBonusWndMakeStatic(vanta::CStatic& text, CCtrlDialog* parent, const char16_t* part, const std::u16string& value) {
    text.Create(kLoginBonusWndStaticStyle, value.c_str(), PartRect(part), parent, kLoginBonusWndStaticId);
    if (CdxTexFont* font = vanta::GetTexFont(kTextFont)) text.SetFont(font);
    text.textFormat = kTextAlign;
    text.textColour = kLoginBonusWndWhite;
}

uint32_t OwnPlayerPoints() {
    // Without a character manager or an own character the count reads 0 instead of using entry
    // values that belong to nobody yet.
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr || manager->GetMyPlayerChara() == nullptr) return 0;
    return GetMyPlayerEntryValues().points;
}

// The key goes in as an argument, not as the format, so a percent sign in it would not be read as
// a placeholder.
void AddSystemLine(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

}  // namespace

// Count window.
CLoginBonusCountWnd& CLoginBonusCountWnd::Instance() {
    static CLoginBonusCountWnd window;
    return window;
}

CLoginBonusCountWnd::~CLoginBonusCountWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CLoginBonusCountWnd::OnCreate() {
    LoginBonusWndMakeStatic(info, this, u"STC_INFO", LookupTextF("GAME_LOGINBONUS_INFO"));
    LoginBonusWndMakeStatic(count, this, u"STC_TIME", u"");
    SetFrameImageSet(&CountFrameSet());
    // Comes after the count text has been created, because SetCount writes into that control.
    SetCount(OwnPlayerPoints());
    decorationFlags = 0;
    return CCtrlDialog::OnCreate();
}

int32_t CLoginBonusCountWnd::Update() {
    CNetcafeIconWnd& icon = CNetcafeIconWnd::Instance();
    // The icon is raised first and this window second, so both come to the front and this one ends
    // up active.
    if (GetActiveWindow() == this && icon.IsCreated()) {
        icon.Activate();
        Activate();
    }
    return CCtrlDialog::Update();
}

void CLoginBonusCountWnd::SetCount(uint32_t value) {
    CLoginBonusCountWnd& window = Instance();
    // The number may arrive while the window is closed; it is then dropped, and OnCreate fetches
    // the current points when the window next opens.
    if (!window.IsCreated()) return;
    std::u16string grouped;
    FormatGroupedNumber(value, &grouped);
    const std::u16string text =
        FillTextArguments(LookupTextF("GAME_LOGINBONUS_TIME"), {TextArgument::Text(grouped.c_str())}, kCountTextMax);
    window.count.SetText(text.c_str());
}

// Icon window.
CNetcafeIconWnd& CNetcafeIconWnd::Instance() {
    static CNetcafeIconWnd window;
    return window;
}

CNetcafeIconWnd::~CNetcafeIconWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CNetcafeIconWnd::OnCreate() {
    box = PartRect(u"ICON");
    if (vanta::CCtrlDesktop* desktop = GetDesktop(); desktop && desktop->ToolTip()) {
        desktop->ToolTip()->AddTool(this, nullptr, nullptr, 0);
    }
    hover = 0;
    drawnSprite = 0;
    return CCtrlDialog::OnCreate();
}

// Command 385 is reported as handled, though nothing is done for it; other commands return 0.
int32_t CNetcafeIconWnd::OnCommand(int32_t commandId) { return commandId == kHandledCommand ? 1 : 0; }

int32_t CNetcafeIconWnd::Update() {
    // The hover flag is worked out only while enabled; SetNetcafeWarpEnabled clears it on
    // disabling so that it can't stay set.
    if (enabled) {
        platform::Point mouse;
        GetMousePos(&mouse);
        const Rect r = GetAbsRect();
        // The right and bottom edges are outside: with left 100 and right 140, x 139 hovers and
        // 140 does not.
        hover = mouse.x >= r.left && mouse.x < r.right && mouse.y >= r.top && mouse.y < r.bottom ? 1 : 0;
    }
    CLoginBonusCountWnd& countWnd = CLoginBonusCountWnd::Instance();
    // Activation is handed to the count window, whose own Update raises the icon again and takes
    // activation back.
    if (GetActiveWindow() == this && countWnd.IsCreated()) countWnd.Activate();
    return CCtrlDialog::Update();
}

// Beside the count window: on its left when there is room, else on its right.
void CNetcafeIconWnd::Draw() {
    const CLoginBonusCountWnd& countWnd = CLoginBonusCountWnd::Instance();
    const int32_t boxWidth = box.Width();
    // With a box 40 wide, a count window at left 300 puts the icon at 260. At left 40 or less the
    // test fails and the icon goes to the right edge instead.
    const int32_t x = countWnd.rect.left > boxWidth ? countWnd.rect.left - boxWidth : countWnd.rect.right;
    // Moved on every draw, so the icon follows the count window when that one is moved.
    SetWindowPos(0, x, countWnd.rect.top + box.top, 0, 0, vanta::kMoveOnly);
    drawnSprite = !enabled ? kSpriteDisabled : hover ? kSpriteHover : kSpriteNormal;
    vanta::ImageRecord image;
    if (!vanta::LookupUiSpriteImage(drawnSprite, &image)) return;
    const Rect r = GetAbsRect();
    vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, kLoginBonusWndWhite);
}

int32_t CNetcafeIconWnd::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    // Every mouse message is reported as handled, but only a double-click has an effect.
    if (message != platform::WM_LBUTTONDBLCLK) return 1;
    if (enabled) {
        SendChat(u"/ncwarp");
    } else if (CFieldMap::Instance().GetWorldNumber() != 0) {
        AddSystemLine("GAME_LOGINBONUS_WORLD_ERROR");
    } else {
        AddSystemLine("GAME_LOGINBONUS_DISABLE_CAFE");
    }
    return 1;
}

void OpenLoginBonusWnds() {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    CLoginBonusCountWnd& countWnd = CLoginBonusCountWnd::Instance();
    if (!countWnd.IsCreated()) {
        const LayoutBox base = GetLayoutBox(LayoutId(), u"BASE");
        // If the count window can't be created the icon is not opened either, since it takes its
        // place from that window.
        if (!countWnd.Create(u"L", kCountStyle, Rect{0, 0, base.cx, base.cy}, desktop, kLoginBonusCountWndId)) return;
        countWnd.CenterWindow();
        // Keeps the left edge that centring worked out and sets the top to 0.
        countWnd.SetWindowPos(0, countWnd.rect.left, 0, 0, 0, vanta::kMoveOnly);
        countWnd.Activate();
        // Activating the new window is followed by giving the focus to the desktop, so the window
        // does not keep it.
        desktop->SetFocus();
    }
    CNetcafeIconWnd& icon = CNetcafeIconWnd::Instance();
    // Tested apart from the count window, so a call with only the icon missing creates just the
    // icon.
    if (icon.IsCreated()) return;
    const Rect c = countWnd.rect;
    const Rect b = PartRect(u"ICON");
    // A starting place to the left of the count window; Draw then settles the side and the height.
    icon.Create(u"", kIconStyle, Rect{c.left - b.Width(), b.top, c.left, b.top + b.Height()}, desktop,
                kNetcafeIconWndId);
}

void CloseLoginBonusWnds() {
    if (CLoginBonusCountWnd::Instance().IsCreated()) CLoginBonusCountWnd::Instance().Destroy();
    if (CNetcafeIconWnd::Instance().IsCreated()) CNetcafeIconWnd::Instance().Destroy();
}

bool IsLoginBonusWndOpen() { return CLoginBonusCountWnd::Instance().IsCreated(); }

void SetNetcafeWarpEnabled(bool on) {
    CNetcafeIconWnd::Instance().enabled = on ? 1 : 0;
    if (!on) CNetcafeIconWnd::Instance().hover = 0;
}
