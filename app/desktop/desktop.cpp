/*
 * Runs the root control of the interface and what it draws itself: caption icons, frame,
 * screenshot button, dragged picture, screen fade and colour overlay. A press goes through
 * OnButtonDownFirst to OnOwnMouse, which may take the control capture; captured input comes back
 * to it through OnDesktopCapture. Fade and overlay work alike: one call stores start, goal and
 * duration, the frame time moves the value along, and drawing reads it. AdvanceFade does this for
 * the fade, while the overlay advances inside its own draw call. The mouse code and the drawing
 * share the pressed icon and the button geometry.
 */
#include "app/desktop/desktop.h"
#include "windows/charge_shop/charge_shop_manager.h"

#include <algorithm>
#include <cmath>

#include "app/device3d.h"
#include "app/frame_tick.h"
#include "services/input_snapshot.h"
#include "app/loading_task.h"
#include "app/main_wnd_proc.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "app/shop_buttons.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "platform/gfx/direct3d.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/framework/main_win.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/window_params.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"
#include "game/partner_protect.h"


void ToggleScreenshotMode() {
    if (ScreenshotMode) {
        ScreenshotMode = 0;
        // While the partner protect stage runs, leaving the mode clears the flag but does not show
        // the windows.
        if (!IsPartnerProtectStageRunning()) {
            GetDesktop().ShowWindow(1);
            // The bag fills its icons again now that it shows.
            RunWindowAction("RefreshItemWindow");
        }
    } else {
        ScreenshotMode = 1;
        GetDesktop().ShowWindow(0);
    }
}

namespace {

constexpr int32_t kLampFrameImage = 217;
constexpr int32_t kBorderFirstImage = 218;
constexpr int32_t kScreenshotOffImage = 230;
constexpr int32_t kScreenshotOnImage = 231;
constexpr int32_t kScreenshotTipKey = 9;
constexpr int32_t kFadeTextureSize = 256;
constexpr int32_t kNarrowDesktop = 1024;
constexpr uint32_t kGameStateCursorHidden = 0x4;
constexpr int32_t kMainWinTypeMini = 0x4;
constexpr uint32_t kLampInactiveColour = 0xffc0c0c0;
constexpr uint32_t kFpsBarColour = 0xff10ff10;
constexpr uint32_t kDragBlockedColour = 0xf0333333;
constexpr char16_t kDesktopWindowName[] = u"UI_DESKTOP";

bool FullScreenSetting() { return (GetClientSettings().block.SettingsFlags & kSettingsFullScreenOn) != 0; }

int32_t DesktopLayoutValue(const char16_t* path) {
    // Starts at 0, so a lookup that writes nothing yields 0.
    int32_t value = 0;
    GetWindowParamInt(&value, WindowParamDoc::FindWindowId(kDesktopWindowName), path);
    return value;
}

bool PointIn(const platform::Rect& r, platform::Point p) {
    // Left and top edges belong to the rectangle, right and bottom do not. A rectangle without
    // width holds no point, so an icon laid out that way can be neither hovered nor pressed.
    return r.right > r.left && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The shortcut popup goes on a left, right or middle press anywhere but on
// itself, its sub-menus and the list button that opened it.
bool CancelShortcutPopupOnPress(uint32_t message, const vanta::CCtrlBase* under) {
    const bool press = message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
                       message == platform::WM_MBUTTONDOWN;
    if (!press || !IsShortcutPopupMenuOpen()) return false;
    if (IsShortcutPopupMenuOrChild(under) || IsShortcutPopupMenuButton(under)) return false;
    CancelShortcutPopupMenu();
    return true;
}

}  // namespace

namespace desktop_view_answers {
void InstallDesktopView();
}

// The one desktop answers the sessions and the world from when it is made.
CDesktop::CDesktop() { desktop_view_answers::InstallDesktopView(); }

CDesktop::~CDesktop() { ReleaseFadeTexture(); }

int32_t CDesktop::Create(uint32_t newExStyle, int32_t newKind, const char16_t* text, uint32_t newStyle,
                         const vanta::Rect& newRect, vanta::CCtrlBase* newParent, int32_t newId,
                         const vanta::WindowCreateParams* params) {
    // Tested on the requested rectangle, ahead of the base Create. The same test follows further
    // down with the width the control ended up with; in full screen neither applies.
    const bool narrow = !FullScreenSetting() && newRect.Width() < kNarrowDesktop;
    if (narrow) ReloadUiSprites(true);
    if (!vanta::CCtrlDesktop::Create(newExStyle, newKind, text, newStyle, newRect, newParent, newId, params)) {
        return 0;
    }
    vanta::GetImage(kLampFrameImage, &lampFrame_);
    for (int32_t i = 0; i < 9; ++i) {
        // Images 218 to 226 fill the nine pieces. Each is cleared first, so that one that cannot
        // be fetched is left empty instead of keeping a picture from an earlier Create.
        border_.images[i] = vanta::ImageRecord{};
        vanta::GetImage(kBorderFirstImage + i, &border_.images[i]);
    }
    border_.images[4].texture = nullptr;  // the middle stays empty
    vanta::GetImage(kScreenshotOffImage, &screenshotButton_[0]);
    vanta::GetImage(kScreenshotOnImage, &screenshotButton_[1]);
    screenshotButtonHit_ = false;
    screenshotButtonTop_ = DesktopLayoutValue(u"SSMODEBTN/CODE[@KEY='py']");
    screenshotButtonNewOffset_ = DesktopLayoutValue(u"SSMODEBTN/CODE[@KEY='newuitype']");
    if (!FullScreenSetting() && Width() < kNarrowDesktop) ReloadUiSprites(true);
    // Needs the lamp frame's size and the screenshot button's pictures and offsets, all read
    // above.
    LayoutBtnIcons();
    CreateFadeTexture();
    return 1;
}

void CDesktop::SetCreated(bool created) {
    if (created == IsCreated()) return;
    if (created) {
        // A copy, because Create takes the rectangle by reference and the member itself could
        // change during the call. SetRect may have stored it before the control existed.
        const platform::Rect area = rect;
        if (Create(0, vanta::kKindDesktop, nullptr, vanta::kStyleVisible, area, nullptr, 0)) SetInstance(this);
        return;
    }
    Destroy();
    // Gives up the shared instance only while it is still this desktop, so another one set since
    // then is left in place.
    if (vanta::GetUIState().desktop == this) SetInstance(nullptr);
    // An icon press or window drag cut short by the destruction must not carry over into the next
    // Create.
    pressedIcon_ = 0;
    windowDrag_ = false;
}

void CDesktop::SetRect(platform::Rect newRect) {
    // Before creation the rectangle is just stored, for SetCreated to use. Afterwards its width
    // and height are passed on as a resize.
    if (!IsCreated()) {
        rect = newRect;
        return;
    }
    OnSize(0, newRect.Width(), newRect.Height());
}

void CDesktop::ShowWindow(int32_t show) {
    windowsShown_ = show != 0;
    vanta::CCtrlDesktop::ShowWindow(show);
}

void CDesktop::SetToolTipsEnabled(bool on) {
    toolTipsEnabled_ = on;
    if (ToolTip()) ToolTip()->SetEnabled(on ? 1 : 0);
}

bool CDesktop::HasFocus() const {
    const vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    // No focused control at all also counts as focus on the desktop.
    return focus == nullptr || focus == this;
}

void CDesktop::TakeFocus() {
    if (IsCreated()) vanta::CCtrlBase::SetFocus();
}

void CDesktop::SetMousePosition(int32_t left, int32_t right, int32_t middle, int32_t extra1, int32_t extra2,
                                int32_t wheel, int32_t x, int32_t y) {
    mouseButtons_[0] = left;
    mouseButtons_[1] = right;
    mouseButtons_[2] = middle;
    mouseButtons_[3] = extra1;
    mouseButtons_[4] = extra2;
    mouseWheel_ = wheel;
    mouse_ = platform::Point{x, y};
}

// ---- caption icons, tooltips, own parts ----

void CDesktop::LayoutBtnIcons() {
    desktop_parts::LayoutBtnIcons(GetAlignedRect(), lampFrame_.width, lampFrame_.height);
    // Set ahead of ScreenshotButtonRect below, which measures the button's left edge with this
    // offset.
    screenshotButtonRightOffset_ = screenshotButtonNewOffset_;
    if (vanta::CToolTip* tip = ToolTip()) {
        const platform::Rect button = ScreenshotButtonRect();
        // The old tool goes first: the layout can run again, and the key would otherwise be added
        // a second time beside its outdated rectangle.
        tip->DelTool(this, kScreenshotTipKey);
        const std::u16string text = LookupTextF("GAME_DESKTOP_SSMODE_BTN");
        tip->AddTool(this, text.c_str(), &button, kScreenshotTipKey);
    }
    // The main window in its mini form keeps to the new screen edges.
    if (IsMainWinOpen() && (GetClientSettings().block.MainWinType & kMainWinTypeMini) != 0) {
        CMainWin::Instance().LayoutMini();
    }
}

platform::Rect CDesktop::ScreenshotButtonRect() const {
    // Counted back from the right edge, so the button follows a change of width: with an offset of
    // 100 it starts at 924 on a desktop 1024 wide.
    const int32_t left = rect.Width() - screenshotButtonRightOffset_;
    return platform::Rect{left, screenshotButtonTop_, left + screenshotButton_[0].width,
                          screenshotButtonTop_ + screenshotButton_[0].height};
}

int32_t CDesktop::GetToolTip(int32_t key, void* request, int32_t) {
    auto* ask = static_cast<vanta::ToolTipRequest*>(request);
    // Kept in a member because the request receives a bare pointer; a local string would be gone
    // on return. The pointer holds until the next call replaces the text.
    toolTipText_ = desktop_parts::GetToolTip(key);
    if (ask) ask->text = toolTipText_.c_str();
    return 1;
}

int32_t CDesktop::OnButtonIcon(int32_t type) { return desktop_parts::OnButtonIcon(type); }

// Answers 2 over the lamp or the screenshot button and 0 elsewhere. It also leaves
// screenshotButtonHit_ for OnOwnMouse, which does not test the button again, so it has to run
// first for the same press. Where the two overlap the lamp wins and the button does not count as
// hit.
int32_t CDesktop::HitTestOwnParts(platform::Point screen) {
    screenshotButtonHit_ = false;
    const platform::Point p = vanta::ScreenToClient(screen);
    const platform::Rect lamp{rect.right - lampFrame_.width, rect.top, rect.right, rect.top + lampFrame_.height};
    if (PointIn(lamp, p)) return 2;
    if (PointIn(ScreenshotButtonRect(), p)) {
        screenshotButtonHit_ = true;
        return 2;
    }
    return 0;
}

bool CDesktop::IsInTopRightStrip(platform::Point point) const {
    const platform::Rect strip{rect.right - screenshotButtonRightOffset_, rect.top, rect.right,
                               rect.top + lampFrame_.height};
    return PointIn(strip, point);
}

int32_t CDesktop::OnOwnMouse(uint32_t message, int32_t x, int32_t y, int32_t) {
    // A press is offered to a caption icon, then to the screenshot button, and last starts a
    // window drag unless the client is in full screen. Icon and button need loading to be
    // complete; before that a press on them falls through to the window drag.
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        const platform::Point local{x, y};
        const DesktopIcon* icon = desktop_parts::IconAt(local);
        if (icon && IsLoadingComplete()) {
            if (!(icon->type == desktop_parts::kIconQuit && (GameStateFlags & kGameStateCursorHidden))) {
                vanta::DragData drag;
                drag.offsetX = -x;
                drag.offsetY = -y;
                // An icon acts on release, not on press. Its type is remembered only when the
                // capture was granted, since the release is matched against it under that capture.
                if (vanta::SetCtrlCapture(this, &drag, vanta::kCaptureIcon)) pressedIcon_ = icon->type;
            }
            WindowMoving = 1;
        } else if (screenshotButtonHit_ && IsLoadingComplete() && !desktop_parts::IsAdventureBusy()) {
            desktop_parts::PlayClickSound();
            ToggleScreenshotMode();
        } else if (!IsFullScreen()) {
            StartWindowDrag(local);
        }
        return 1;
    }
    if (message == platform::WM_MOUSEMOVE) {
        if (windowDrag_) DragWindow();
        return 1;
    }
    if (message == platform::WM_LBUTTONUP && vanta::IsCtrlCaptureActive()) {
        // The type moves to a local and all drag state is reset before the icon's action runs, so
        // the action starts with no capture pending.
        const int32_t pressed = pressedIcon_;
        pressedIcon_ = 0;
        windowDrag_ = false;
        vanta::ReleaseCtrlCapture();
        if (pressed != 0) {
            const DesktopIcon* under = desktop_parts::IconAt(platform::Point{x, y});
            // Letting go over another spot or another icon cancels the click.
            if (under && under->type == pressed) OnButtonIcon(pressed);
        }
    }
    // Cleared on any left release that arrives here, also when no capture was active.
    if (message == platform::WM_LBUTTONUP) WindowMoving = 0;
    return 1;
}

// The desktop stands in for the main window's caption: a press on its bare
// area moves the window with the cursor until the button comes up.
void CDesktop::StartWindowDrag(platform::Point) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    const platform::WindowHandle window = GetShellState().mainWindow;
    if (!window || !ws.GetWindowRect(window, dragWindowStart_)) return;
    // The drag is marked as running last, once the window's rectangle, the capture and the
    // cursor's start are all in hand; a failure before that leaves no half-started drag for
    // DragWindow.
    if (!vanta::SetCtrlCapture(this, nullptr, vanta::kCaptureMove)) return;
    dragCursorStart_ = ws.GetCursorPos();
    windowDrag_ = true;
}

void CDesktop::DragWindow() {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    // Measured in screen coordinates from the start of the drag, not from the last move. The
    // window travels under the cursor, so client coordinates would shift along with it. With the
    // window's left at 200 and the cursor going from 500 to 530, the window goes to 230.
    const platform::Point now = ws.GetCursorPos();
    const int32_t dx = now.x - dragCursorStart_.x;
    const int32_t dy = now.y - dragCursorStart_.y;
    if (dx == 0 && dy == 0) return;
    // SWP_NOSIZE and SWP_NOZORDER make the size and order arguments count for nothing; just the
    // position changes, and the window is not activated by it.
    ws.SetWindowPos(GetShellState().mainWindow, platform::ZOrder::kTop, dragWindowStart_.left + dx,
                    dragWindowStart_.top + dy, dragWindowStart_.Width(), dragWindowStart_.Height(),
                    platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

// ---- input ----

namespace {
constexpr uint32_t kFirstMouseMessage = 0x200;
constexpr uint32_t kLastMouseMessage = 0x20E;
}  // namespace

int32_t CDesktop::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (!IsCreated()) return 0;
    // The observer sees a mouse message before the controls do. It cannot hold the message back,
    // since nothing it returns is looked at.
    if (DesktopMouseObserver observer = GetDesktopMouseObserver();
        observer != nullptr && message >= kFirstMouseMessage && message <= kLastMouseMessage) {
        observer(message, wParam);
    }
    const int32_t answer = vanta::CCtrlDesktop::OnMessage(message, wParam, lParam, result);
    // Raised here but not lowered when a message goes unhandled, so one handled message is enough
    // to mark the input as taken.
    if (handled) UiInputConsumed = 1;
    // Replaces whatever the base class stored: a message that was answered reports 0.
    if (answer && result) *result = 0;
    return answer;
}

bool CDesktop::OnButtonDownFirst(uint32_t message, platform::Point screen) {
    // A press on the desktop's own parts ends here, so it does not cancel open popup menus or
    // close the gift's friend picker. The test also prepares screenshotButtonHit_ for OnOwnMouse.
    if (HitTestOwnParts(screen) != 0) {
        const platform::Point local = vanta::ScreenToClient(screen);
        OnOwnMouse(message, local.x, local.y, 2);
        return true;
    }
    // A press anywhere but on an open popup menu (or what it belongs to)
    // cancels it; the press itself still goes on to the control.
    const vanta::CCtrlBase* under = vanta::WindowFromPoint(screen.x, screen.y, 1);
    // Cancelling a menu marks the input as taken for the game, yet the function still returns
    // false so that the control under the cursor gets the press.
    if (CancelPopupMenuOnPress(message, under)) UiInputConsumed = 1;
    if (CancelShortcutPopupOnPress(message, under)) UiInputConsumed = 1;
    // The gift's friend picker goes on a press over any window but the cash
    // shop's and the gift window.
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
        message == platform::WM_MBUTTONDOWN) {
        CloseGiftPickerUnlessOver(under);
    }
    return false;
}

int32_t CDesktop::OnDesktopCapture(uint32_t message, int32_t x, int32_t y) { return OnOwnMouse(message, x, y, 0); }

// ---- drawing ----

void CDesktop::Draw() {
    screenshotButtonRightOffset_ = screenshotButtonNewOffset_;
    HideChargeShopButton();
}

void CDesktop::DrawCaptionIcons() {
    int32_t count = 0;
    const DesktopIcon* icons = desktop_parts::GetIcons(&count);
    const platform::Point cursor = vanta::GetCursorClientPos();
    for (int32_t i = 0; i < count; ++i) {
        const DesktopIcon& icon = icons[i];
        // An icon laid out without width is not on show.
        if (icon.rect.right <= icon.rect.left) continue;
        // Normal, hover and pressed pictures follow each other.
        int32_t image = icon.imageId;
        // Tested before the hover, so a pressed icon keeps its pressed picture while the cursor is
        // off it. With a first picture of 100, hover shows 101 and pressed 102.
        if (pressedIcon_ == icon.type) {
            image += 2;
        } else if (PointIn(icon.rect, cursor)) {
            image += 1;
        }
        vanta::ImageRecord record;
        // Without a picture for the state the normal one is drawn; without that one too, the icon
        // is skipped.
        if (!vanta::GetImage(image, &record) && !vanta::GetImage(icon.imageId, &record)) continue;
        vanta::DrawImageStretched(record, icon.rect.left, icon.rect.top, icon.rect.right, icon.rect.bottom, 1.0f,
                                  0xffffffff);
    }
}

void CDesktop::DrawDesktop() {
    // The lamp frame is tinted grey while another window is in the foreground.
    const bool active = platform::GetWindowSystem().GetForegroundWindow() == GetShellState().mainWindow;
    vanta::DrawImageAt(lampFrame_, rect.right - lampFrame_.width, 0, 1.0f,
                       active ? 0xffffffffu : kLampInactiveColour);
    DrawCaptionIcons();
    vanta::DrawFrameImages(this, rect.left, rect.top, rect.right, rect.bottom, border_, 0xffffffff, false, 1);
    const platform::Rect button = ScreenshotButtonRect();
    vanta::DrawImageStretched(screenshotButton_[ScreenshotMode ? 1 : 0], button.left, button.top, button.right,
                              button.bottom, 1.0f, 0xffffffff);
    auto width = static_cast<int32_t>(GetMeasuredFps());
    // One pixel for each frame per second, at most 29 and cut to an even number: 60 gives 28
    // pixels, 17 gives 16, and below 2 there is no bar.
    width = std::min(width, 29) & ~1;
    if (width > 0) {
        const int32_t left = rect.right - 91;
        vanta::FillRect(vanta::Rect{left, rect.top + 6, left + width, rect.top + 12}, 1.0f, kFpsBarColour);
    }
}

void CDesktop::DrawOverlay() {
    if (!IsCreated()) return;
    // The base class draws first, which puts the dragged picture on top of its overlay.
    vanta::CCtrlDesktop::DrawOverlay();
    DrawDragPicture();
}

// The picture an icon control drags follows the cursor, its layers over it.
void CDesktop::DrawDragPicture() {
    const vanta::UIState& ui = vanta::GetUIState();
    // A capture without a picture, such as the one StartWindowDrag takes, has nothing to draw.
    if (ui.captureMode == vanta::kCaptureNone || ui.drag.picture == nullptr) return;
    const platform::Point cursor = vanta::GetCursorClientPos();
    const auto x = static_cast<float>(cursor.x + ui.drag.offsetX);
    const auto y = static_cast<float>(cursor.y + ui.drag.offsetY);
    const platform::Rect& s = ui.drag.source;
    // The source rectangle's size serves for the screen and for the texture part alike, so the
    // picture is neither stretched nor shrunk.
    const vanta::DrawQuad2D quad{x, y, static_cast<float>(s.Width()), static_cast<float>(s.Height()), 1.0f,
                                 static_cast<float>(s.left), static_cast<float>(s.top), static_cast<float>(s.Width()),
                                 static_cast<float>(s.Height()), GetDragDrawColour(), 0};
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, ui.drag.picture});
    list.AddQuad(quad);
    // The layers reuse the picture's quad, so they line up with it and share its tint. An empty
    // entry is a gap, not the end of the list.
    for (const dxTexture* layer : ui.drag.layers) {
        if (layer == nullptr) continue;
        list.AddTexture(vanta::UiTexture{nullptr, nullptr, layer});
        list.AddQuad(quad);
    }
}

uint32_t CDesktop::GetDragDrawColour() const {
    // Blocking masks the bits of the drag colour rather than scaling it: 0xffff8040 & 0xf0333333
    // leaves 0xf0330000, while plain white gives the blocked grey itself.
    if (dragColourOn_) return dragBlocked_ ? (dragColour_ & kDragBlockedColour) : dragColour_;
    return dragBlocked_ ? kDragBlockedColour : 0xffffffffu;
}

void CDesktop::DrawOverlayColour(float frameSeconds) {
    // Advanced before the checks, so a transition keeps its time even while nothing is drawn. A
    // colour of 0 means no overlay.
    const uint32_t colour = AdvanceOverlayColour(frameSeconds);
    if (colour == 0 || !IsCreated()) return;
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    vanta::FillRect(GetAlignedRect(), 1.0f, colour);
    list.End();
}

void CDesktop::CreateFadeTexture() {
    // Leaves an existing texture alone and does nothing without a device. DrawFade copes with a
    // missing texture by filling the area with one flat colour.
    if (fadeTexture_.GetTexture() || !GetEngineDevice()) return;
    fadeTexture_.Create(dxTextureDesc{kFadeTextureSize, kFadeTextureSize, platform::gfx::D3DFMT_A8R8G8B8, 0,
                                      platform::gfx::D3DPOOL_MANAGED});
}

void CDesktop::ReleaseFadeTexture() { fadeTexture_.Release(); }

void CDesktop::DrawFade() {
    if (fadeAlpha_ <= 0.001f || !IsCreated()) return;
    const platform::Rect area = GetAlignedRect();
    std::shared_ptr<platform::gfx::Texture> texture = fadeTexture_.GetTexture();
    // Patterns 1 to 10 go through the texture; any other number, a missing texture or a failed
    // lock falls through to the flat fill at the end.
    if (fadePattern_ >= 1 && fadePattern_ <= 10 && texture) {
        platform::gfx::LockedRect locked;
        if (platform::gfx::Succeeded(texture->LockRect(0, &locked, nullptr, 0)) && locked.bits &&
            locked.pitch >= kFadeTextureSize * 4) {
            // The pitch is counted in bytes and may exceed the 1024 that a row of 256 texels
            // needs, so it is handed over in 32-bit texels and the fill steps rows by it.
            FillFadePattern(static_cast<uint32_t*>(locked.bits), locked.pitch / 4);
            texture->UnlockRect(0);
            // The 256 x 256 gradient is stretched over the whole desktop, so the pattern does not
            // depend on the window's size.
            DrawTextureStretched(texture, kFadeTextureSize, kFadeTextureSize,
                                 ImageRect{0, 0, kFadeTextureSize, kFadeTextureSize},
                                 FloatRect{static_cast<float>(area.left), static_cast<float>(area.top),
                                           static_cast<float>(area.right), static_cast<float>(area.bottom)},
                                 0.0f, 0xffffffff, 0.0f, false, false);
            return;
        }
    }
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    vanta::FillRect(area, 1.0f, GetFadeColour());
    list.End();
}

// ---- the game's view of the interface ----

namespace desktop_view_answers {

// The desktop's answers to the sessions and the world (services/desktop_view.h).
void InstallDesktopView() {
    // The lambdas look the desktop up when they are called. This function runs in the CDesktop
    // constructor, which itself runs while GetDesktop initialises its static object, so calling
    // GetDesktop directly here would re-enter that initialisation.
    DesktopView view;
    view.setConnectionLamp = [](int32_t index, int32_t state) {
        CDesktop& desktop = GetDesktop();
        // The lamp is set only on a created desktop; the fade answers below work on plain members
        // and need no such check.
        if (desktop.IsCreated()) desktop.SetConnectionLamp(index, state);
    };
    view.startFade = [](int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern) {
        GetDesktop().StartFade(mode, seconds, fromCurrent, pattern);
    };
    view.fadeMode = [] { return GetDesktop().GetFadeMode(); };
    view.fadeAlpha = [] { return GetDesktop().GetFadeAlpha(); };
    view.rect = [] { return GetDesktop().GetRect(); };
    view.window = []() -> const vanta::CCtrlBase* { return &GetDesktop(); };
    view.setGuestIdTipRect = [](const platform::Rect& rect) { desktop_parts::SetGuestIdTipRect(rect); };
    view.setWhiteFade = [](bool white) { GetDesktop().SetWhiteFade(white); };
    view.resetUiColours = [] {
        desktop_parts::ResetUiFadeColours();
        desktop_parts::ResetUiColours();
    };
    SetDesktopView(view);
}

}  // namespace desktop_view_answers

CDesktop& GetDesktop() {
    static CDesktop desktop;
    return desktop;
}

int32_t CDesktop::StartFade(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern) {
    // Alpha is that of the covering layer: mode 1 uncovers the picture, from 1 to 0, and other
    // modes cover it, from 0 to 1. A fade still running hands over its present alpha, so a cover
    // stopped at 0.4 by mode 1 goes from 0.4 down to 0 without a jump.
    bool running = fadeMode_.load() != 0;
    if (mode == 1) {
        fadeStartAlpha_ = running ? fadeAlpha_ : 1.0f;
        fadeTargetAlpha_ = 0.0f;
        ResetFrameStats();
    } else {
        fadeStartAlpha_ = running ? fadeAlpha_ : 0.0f;
        fadeTargetAlpha_ = 1.0f;
    }
    // Starts from the present alpha even when no fade is running.
    if (fromCurrent) fadeStartAlpha_ = fadeAlpha_;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
    fadeMode_.exchange(mode);
    // Kept apart from fadeMode_, which drops to 0 when the fade ends, while FillFadePattern still
    // needs the direction to draw the final state.
    fadeDirection_ = mode;
    fadePattern_ = pattern;
    return pattern;
}

void CDesktop::AdvanceFade(float frameSeconds) {
    int32_t mode = fadeMode_.load();
    if (mode == 0) return;
    // The time is added at the end of a call, so the first call shows the start alpha. With a
    // duration of 1 s and frames of 0.4 s the alpha is taken at 0, 0.4 and 0.8; the fourth call
    // finds 1.2, holds it at 1 and ends the fade on its target.
    if (fadeElapsed_ > fadeDuration_ || fadeDuration_ <= 0) {
        fadeElapsed_ = fadeDuration_;
        if (mode == 1) {
            // The end of an uncovering fade raises a game state flag and turns a white fade back
            // to black for the next one.
            GameStateFlags |= 0x1;
            fadeFlags_ &= ~1u;
        }
        fadeMode_.exchange(0);
    }
    // A duration of 0 or less goes straight to the target and avoids the division.
    float t = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f;
    fadeAlpha_ = fadeStartAlpha_ + (fadeTargetAlpha_ - fadeStartAlpha_) * t;
    fadeElapsed_ += frameSeconds;
}

float CDesktop::GetFadeRemaining() const {
    if (fadeMode_.load() == 0) return 0.0f;
    // The elapsed time can already exceed the duration before AdvanceFade ends the fade; the
    // remainder is then 0, not negative.
    return fadeDuration_ > fadeElapsed_ ? fadeDuration_ - fadeElapsed_ : 0.0f;
}

void CDesktop::SetWhiteFade(bool white) {
    if (white) {
        fadeFlags_ |= 1u;
    } else {
        fadeFlags_ &= ~1u;
    }
}

void CDesktop::SetOverlayColour(uint32_t argb, float seconds) {
    // Starts from the colour on show, so a new goal set in the middle of a transition does not
    // jump.
    overlayStart_ = overlayColour_;
    overlayTarget_ = argb;
    overlayElapsed_ = 0;
    overlayDuration_ = seconds;
    // Without a duration the colour applies at once, and the zero duration keeps
    // AdvanceOverlayColour from changing it.
    if (seconds <= 0) {
        overlayColour_ = argb;
        overlayDuration_ = 0;
    }
}

namespace {

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xffu; }

// Mixes the four 8-bit channels separately, alpha included, and cuts off the fraction: from 0x00
// to 0xff at t = 0.5 a channel becomes 127. With t between 0 and 1 no channel can spill into its
// neighbour.
uint32_t Blend(uint32_t from, uint32_t to, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>(Channel(from, shift));
        const float b = static_cast<float>(Channel(to, shift));
        out |= (static_cast<uint32_t>(a + (b - a) * t) & 0xffu) << shift;
    }
    return out;
}

}  // namespace

uint32_t CDesktop::AdvanceOverlayColour(float frameSeconds) {
    if (overlayDuration_ > 0) {
        overlayElapsed_ += frameSeconds;
        if (overlayElapsed_ >= overlayDuration_) {
            // Takes the goal itself instead of a last mixed value, so no rounding is left over and
            // a goal of 0 really ends at 0, which stops the drawing.
            overlayColour_ = overlayTarget_;
            overlayDuration_ = 0;
        } else {
            const float t = overlayElapsed_ / overlayDuration_;
            if (overlayStart_ == 0) {
                // From nothing only the alpha grows, in the target's colour.
                const auto alpha = static_cast<uint32_t>(Channel(overlayTarget_, 24) * t);
                // Half-way to 0x80ff0000 this gives 0x40ff0000; mixing from 0 would also start the
                // red at black.
                overlayColour_ = alpha << 24 | (overlayTarget_ & 0xffffffu);
            } else if (overlayTarget_ == 0) {
                // Towards nothing the start colour stays and its alpha alone falls, since mixing
                // with 0 would darken the colour on its way out.
                const float start = static_cast<float>(Channel(overlayStart_, 24));
                const auto alpha = static_cast<uint32_t>(start - start * t);
                overlayColour_ = alpha << 24 | (overlayStart_ & 0xffffffu);
            } else {
                overlayColour_ = Blend(overlayStart_, overlayTarget_, t);
            }
        }
    }
    return overlayColour_;
}

uint32_t CDesktop::GetFadeColour() const {
    // Held to 0..1 before scaling, so the result fits the top byte: 0.5 gives 127.
    const auto alpha = static_cast<uint32_t>(std::clamp(fadeAlpha_, 0.0f, 1.0f) * 255.0f);
    return alpha << 24 | (IsWhiteFade() ? 0xffffffu : 0u);
}

float FadePatternOffset(int32_t pattern, int32_t mode, int32_t x, int32_t y) {
    static constexpr char kOut[] = "ABCDEFGHSR";
    static constexpr char kIn[] = "BADCHGFERS";
    if (pattern < 1 || pattern > 10) return 0.0f;
    // Both tables are read at the same position, and the mode 1 letter is the opposite gradient: A
    // pairs with B, C with D, E with H, F with G and S with R. One pattern number thus runs
    // reversed when uncovering.
    const char g = (mode == 1 ? kIn : kOut)[pattern - 1];
    switch (g) {
        // The straight and diagonal gradients use integer division, so fractions are dropped: A at
        // x = 128 gives 127. Their values stay within 0 to 255 for texels 0 to 255.
        case 'A': return static_cast<float>(255 * x / 256);
        case 'B': return static_cast<float>(255 * (256 - x) / 256);
        case 'C': return static_cast<float>(255 * y / 256);
        case 'D': return static_cast<float>(255 * (256 - y) / 256);
        case 'E': return static_cast<float>(255 * ((x - y + 256) / 2) / 256);
        case 'F': return static_cast<float>(255 * ((512 - x - y) / 2) / 256);
        case 'G': return static_cast<float>(255 * ((x + y) / 2) / 256);
        case 'H': return static_cast<float>(255 * ((y - x + 256) / 2) / 256);
        default: break;
    }
    const float dx = static_cast<float>(x - 128);
    const float dy = static_cast<float>(y - 128);
    const float d = std::sqrt(dx * dx + dy * dy);
    // The distance from the centre (128, 128) to the corner (0, 0), about 181. R therefore rises
    // from 0 in the centre to 255 in that corner, and S falls from 255 to 0.
    const float rMax = std::sqrt(32768.0f);
    if (g == 'R') return 255.0f * d / rMax;
    return 255.0f * (256.0f - 256.0f * d / rMax) / 256.0f;  // 'S'
}

bool CDesktop::FillFadePattern(uint32_t* texels, int32_t pitchWords) const {
    const int32_t mode = fadeDirection_;
    if (fadePattern_ < 1 || fadePattern_ > 10 || texels == nullptr) return false;
    // Slides the gradient through the visible range: base is -255 at alpha 0, so even an offset of
    // 255 stays clear, and 256 at alpha 1, so even an offset of 0 is opaque. At alpha 0.5 it is 0
    // and the texels show the gradient itself.
    const int32_t base = static_cast<int32_t>(511.0f * fadeAlpha_) - 255;
    // The pattern replaces the alpha of the fade colour; just its black or white is taken over.
    const uint32_t rgb = GetFadeColour() & 0xffffffu;
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const float offset = FadePatternOffset(fadePattern_, mode, x, y);
            const auto sum = static_cast<int32_t>(static_cast<float>(base) + offset);
            // Sums outside 0 to 255 are the parts the gradient has not reached yet or has already
            // passed; unclamped they would run into the colour bits or wrap.
            const auto alpha = static_cast<uint32_t>(std::clamp(sum, 0, 255));
            texels[y * pitchWords + x] = alpha << 24 | rgb;
        }
    }
    return true;
}
