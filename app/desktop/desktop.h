#pragma once
// The desktop: the root window of the interface. This holds the fade state
// that the frame tick and the loading job read, and the per-frame input flag.
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "engine3d/texture.h"
#include "platform/window/geometry.h"
#include "services/desktop_view.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"

class CDrawPrim;

class CDesktop : public vanta::CCtrlDesktop {
public:
    CDesktop();
    ~CDesktop() override;
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;

    // The toolkit window: kind 3, behind every other window, over the main
    // window's client area. Looks up its pictures, lays out its icons and
    // makes the fade texture.
    int32_t Create(uint32_t exStyle, int32_t kind, const char16_t* text, uint32_t style, const vanta::Rect& rect,
                   vanta::CCtrlBase* parent, int32_t id, const vanta::WindowCreateParams* params = nullptr) override;
    // Creates the desktop over rect and makes it the toolkit's desktop
    // (true), or destroys it (false).
    void SetCreated(bool created);
    // The desktop's rectangle in client coordinates of the main window.
    using vanta::CCtrlBase::GetRect;
    platform::Rect GetRect() const { return rect; }
    // A new size (device reset, display change): a created desktop re-lays
    // out its windows.
    void SetRect(platform::Rect newRect);

    void Draw() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void LayoutBtnIcons() override;
    void DrawDesktop() override;
    void DrawOverlay() override;
    void OnMouseState(int32_t left, int32_t right, int32_t middle, int32_t extra1, int32_t extra2, int32_t wheel,
                      int32_t x, int32_t y) override {
        SetMousePosition(left, right, middle, extra1, extra2, wheel, x, y);
    }
    // The interface's share of the window procedure: true when it handled the
    // message and wrote *result. A message a control consumed sets
    // UiInputConsumed.
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // Presses on the desktop's own parts, and the captures it holds itself.
    bool OnButtonDownFirst(uint32_t message, platform::Point screen) override;
    int32_t OnDesktopCapture(uint32_t message, int32_t x, int32_t y) override;
    // A captured point (a window moved or sized, a held icon) is held 4 pixels
    // inside the desktop and out of the caption icons in its top-right corner.
    platform::Point ClampCapturedPoint(platform::Point screen) const override;

    // The mouse state the window procedure hands over with every mouse message.
    void SetMousePosition(int32_t left, int32_t right, int32_t middle, int32_t extra1, int32_t extra2,
                          int32_t wheel, int32_t x, int32_t y);
    platform::Point GetMousePosition() const { return mouse_; }
    int32_t GetMouseWheel() const { return mouseWheel_; }

    // Keyboard focus on the desktop itself (no control of the interface has it).
    bool HasFocus() const;
    void TakeFocus();

    // The desktop's own parts: 2 when the screen point lies in the lamp
    // corner or on the screenshot-mode button, else 0.
    int32_t HitTestOwnParts(platform::Point screen);
    // A click on the desktop's own parts (caption icons, screenshot-mode
    // button, dragging the main window). Answers 1.
    int32_t OnOwnMouse(uint32_t message, int32_t x, int32_t y, int32_t hit);
    // The strip along the top right that the screenshot-mode button and the
    // lamps take.
    bool IsInTopRightStrip(platform::Point point) const;

    // The fade texture follows the device: released before a reset, made again after.
    void CreateFadeTexture();
    void ReleaseFadeTexture();
    bool HasFadeTexture() const { return fadeTexture_.GetTexture() != nullptr; }

    // mode 1 fade in, 2 fade out; fromCurrent starts from the alpha shown now.
    // Returns pattern.
    int32_t StartFade(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern);
    // 0 when no fade runs. Safe from any thread.
    int32_t GetFadeMode() const { return fadeMode_.load(); }
    // Advances a running fade by the frame time; ends it when its time ran out.
    void AdvanceFade(float frameSeconds);
    float GetFadeAlpha() const { return fadeAlpha_; }
    // Seconds left of the running fade (0 without one).
    float GetFadeRemaining() const;
    int32_t GetFadePattern() const { return fadePattern_; }
    // The next fade, or the running one, uses white instead of black; a
    // finished fade-in clears it.
    void SetWhiteFade(bool white);
    bool IsWhiteFade() const { return (fadeFlags_ & 1u) != 0; }
    // The server event's hold on the fades (2: the loading job's closing fade
    // is white); cleared by the game entry. Read by the loading job.
    int32_t GetFadeHold() const { return fadeHold_.load(); }
    void SetFadeHold(int32_t hold) { fadeHold_.store(hold); }
    // Draws the fade over the desktop: the pattern texture stretched, or a
    // plain fill in the fade's colour; nothing while the screen is clear.
    void DrawFade();

    // The desktop's tooltip shows on pointing (the ToolTip setting clears it).
    void SetToolTipsEnabled(bool on);
    bool AreToolTipsEnabled() const { return toolTipsEnabled_; }

    // Shows or hides every window of the interface but the candidate list.
    void ShowWindow(int32_t show) override;
    void ShowAllWindows(bool show) { ShowWindow(show ? 1 : 0); }
    bool AreWindowsShown() const { return windowsShown_; }

    // The full-screen overlay colour: reaches argb over seconds (at once for
    // seconds <= 0); 0 is no overlay.
    void SetOverlayColour(uint32_t argb, float seconds);
    // Advances the overlay transition by the frame time; the colour to fill
    // the desktop with (0: none).
    uint32_t AdvanceOverlayColour(float frameSeconds);
    uint32_t GetOverlayColour() const { return overlayColour_; }
    // Advances the overlay and fills the desktop with it when it is not 0.
    void DrawOverlayColour(float frameSeconds);

    // The fade's colour now: alpha from the fade, white or black.
    uint32_t GetFadeColour() const;
    // Fills a 256 x 256 alpha-pattern texture (ARGB words, rows outer) for
    // the running patterned fade; false for a plain fade (pattern 0 or above
    // 10), which fills the desktop with GetFadeColour instead.
    bool FillFadePattern(uint32_t* texels, int32_t pitchWords) const;

    // Connection lamps: 0 lobby connection, 1 lobby login, 2 game connection,
    // 3 game login; state 0 off, 1 under way, 2 up. Other indexes are ignored.
    void SetConnectionLamp(int32_t index, int32_t state) {
        if (index >= 0 && index < 4) lamps_[index] = state;
    }
    int32_t GetConnectionLamp(int32_t index) const { return index >= 0 && index < 4 ? lamps_[index] : 0; }

    // The colour of the picture an icon control drags (dragColourOn) and
    // whether the drop target refuses it.
    void SetDragColour(uint32_t colour, bool on) {
        dragColour_ = colour;
        dragColourOn_ = on;
    }
    void SetDragBlocked(bool blocked) { dragBlocked_ = blocked; }
    // The colour the drag picture is drawn in now.
    uint32_t GetDragDrawColour() const;

    // Message boxes among the desktop's windows, found by kind and the key
    // they keep (an id, or a name for the block-list and bond boxes), and
    // closed by kind; see ui/framework/msg_box.h.
    CBaseMsgBox* FindMsgBox(MsgBoxKind kind, uint32_t key) const { return ::FindMsgBox(kind, key); }
    CBaseMsgBox* FindMsgBoxByName(MsgBoxKind kind, const char16_t* name) const {
        return ::FindMsgBoxByName(kind, name);
    }
    int32_t CloseMsgBoxes(std::span<const MsgBoxKind> kinds) { return ::CloseMsgBoxes(kinds); }

    // The pictures of the desktop's own parts (for the hit test and drawing).
    const vanta::ImageRecord& LampFrameImage() const { return lampFrame_; }
    platform::Rect ScreenshotButtonRect() const;
    // The caption icon the left button went down on (its type), 0 without one.
    int32_t PressedIconType() const { return pressedIcon_; }

private:
    void StartWindowDrag(platform::Point client);
    void DragWindow();
    void DrawCaptionIcons();
    void DrawDragPicture();

    platform::Point mouse_{-1, -1};
    int32_t mouseButtons_[5] = {};
    int32_t mouseWheel_ = 0;
    std::atomic<int32_t> fadeMode_{0};
    float fadeStartAlpha_ = 0;
    float fadeTargetAlpha_ = 0;
    float fadeAlpha_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    int32_t fadePattern_ = 0;
    int32_t fadeDirection_ = 0;  // mode of the last fade started: the pattern's direction
    uint32_t fadeFlags_ = 0;
    std::atomic<int32_t> fadeHold_{0};
    dxTexture fadeTexture_;
    bool windowsShown_ = true;
    bool toolTipsEnabled_ = true;
    int32_t lamps_[4] = {};
    uint32_t overlayStart_ = 0;
    uint32_t overlayTarget_ = 0;
    uint32_t overlayColour_ = 0;
    float overlayElapsed_ = 0;
    float overlayDuration_ = 0;
    uint32_t dragColour_ = 0x80ffffff;
    bool dragColourOn_ = false;
    bool dragBlocked_ = false;
    vanta::ImageRecord lampFrame_{};
    vanta::FrameImageSet border_{};
    vanta::ImageRecord screenshotButton_[2]{};
    bool screenshotButtonHit_ = false;
    int32_t screenshotButtonTop_ = 0;
    int32_t screenshotButtonRightOffset_ = 0;
    int32_t screenshotButtonNewOffset_ = 0;
    int32_t pressedIcon_ = 0;
    std::u16string toolTipText_;
    // Dragging the main window by the desktop: where the cursor and the
    // window were when the button went down.
    bool windowDrag_ = false;
    platform::Point dragCursorStart_;
    platform::Rect dragWindowStart_;
};

// IsKeyboardFreeForGame and IsMouseFreeForGame: services/desktop_view.h.

// Alpha offset of a patterned fade's texel (x, y): pattern 1..10, mode 1 fade
// in or 2 fade out. The texel's alpha is clamp(base + offset, 0, 255) with
// base = trunc(511 x fade alpha) - 255.
float FadePatternOffset(int32_t pattern, int32_t mode, int32_t x, int32_t y);

// The one desktop of the process.
CDesktop& GetDesktop();

// UiInputConsumed (the interface took an input message this frame):
// services/desktop_view.h.
// GameStateFlags (bit 0x1 set when a fade-in ends): services/desktop_view.h.
// ScreenshotMode (1 while every window is hidden): services/desktop_view.h.
// The screenshot mode ("/ssmode", the desktop's button): on hides the
// desktop's windows and every display over the characters; off shows the
// windows again unless a partner-protect stage runs.
void ToggleScreenshotMode();

// The desktop's own parts beside the windows: the caption icons at the top
// right (quit, minimise, system options; a fourth, help, is never shown), the
// connection-lamp frame in the corner and their tooltips.
struct DesktopIcon {
    int32_t type;
    int32_t imageId;
    platform::Rect rect;  // empty: not shown
};

// SetDesktopMouseObserver (what sees the desktop's mouse messages first):
// services/desktop_view.h.

namespace desktop_parts {

constexpr int32_t kIconQuit = 9;
constexpr int32_t kIconMinimise = 8;
constexpr int32_t kIconSystem = 5;
constexpr int32_t kIconHelp = 21;
constexpr int32_t kGuestIdTipKey = 3800;
constexpr int32_t kLampTipKey = 4;

// Lays the caption icons out from the desktop's right edge: 16 pixels apart,
// the last one (help) left without a rectangle.
void LayoutBtnIcons(const platform::Rect& desktop, int32_t lampWidth, int32_t lampHeight);
const DesktopIcon* GetIcons(int32_t* count);
// The tooltip key of an icon type: 9 -> 0, 8 -> 1, 5 -> 2, 21 -> 3, others 0.
int32_t TooltipKeyOfIcon(int32_t type);
// The icon whose rectangle holds the point, or null.
const DesktopIcon* IconAt(platform::Point point);
// The lamp frame in the top-right corner holds the point.
bool IsInLampArea(platform::Point point);

// The click of the desktop's buttons (UI sound 2010).
void PlayClickSound();

// The desktop start-up: the 2D primitive drawer, the UI sprite pages and
// the toolkit's image groups, the desktop over the main window's client area
// with its icons and tooltip regions, the candidate list window, the tooltip
// switch and the number images.
void StartDesktop();
// The list selection colours (the windows' highlight) back to their start values.
void ResetUiFadeColours();
// The label colour substitution and the colours drawn without a shadow back
// to their start values.
void ResetUiColours();
// The ToolTip display option: the desktop's tooltip shows on pointing or not.
void SetDesktopToolTipsEnabled(bool on);
// The 2D primitive drawer the start-up made (null before).
CDrawPrim* GetDrawPrim();
// The hooks and default pictures the client gives the toolkit before the
// window exists: help, snap and grip-hover callbacks, the
// caption icon, scroll bar, slider and tab pictures.
void InstallToolkitHooks();
// The toolkit's texts from the text table (the size-grip tooltip).
void SetToolkitTexts();
// The input method starts with the client's input mode and its conversion
// mode (native, full width, romaji; phrase prediction).
void SetImeDefaults();
// The candidate list window goes with the desktop.
void DestroyCandidateList();
// The grip-hover cursor: cleared before the interface's per-frame update,
// the arrow comes back after it when no grip was hovered.
void BeginGripHoverFrame();
void EndGripHoverFrame();

// The toolkit's callbacks: a window's help caption icon was clicked (quit
// confirmation while a server connection is logged in, else the desktop's
// command 1002); whether windows snap while moved (the WinSnap setting).
void HelpIconCallback();
int32_t IsWindowSnapEnabled();

// Moves the guest-id tooltip region (the own name plate's guest mark; off
// screen at (-1, -1, 0, 0) when the plate is not drawn).
void SetGuestIdTipRect(const platform::Rect& rect);

// The tooltip text of a key: 3800 the guest account's limit and remaining
// play time; others "GAME_DESKTOP_TIP_<key>" (key 3 shown as 4).
std::u16string GetToolTip(int32_t key);
// A caption icon was clicked: 1 when its type is handled.
int32_t OnButtonIcon(int32_t type);
// The adventure window is shown or adventure mode runs: the system icon and
// the screenshot-mode button do nothing meanwhile.
bool IsAdventureBusy();

}  // namespace desktop_parts
