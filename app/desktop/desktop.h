#pragma once
// The desktop: the root window of the interface. This holds the fade state
// that the frame tick and the loading job read, and the per-frame input flag.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/window/geometry.h"

class CDesktop {
public:
    // Whether the desktop window exists (created by the desktop start-up).
    bool IsCreated() const { return created_; }
    void SetCreated(bool created) { created_ = created; }
    // The desktop's rectangle in client coordinates of the main window.
    platform::Rect GetRect() const { return rect_; }
    void SetRect(platform::Rect rect) { rect_ = rect; }

    // The mouse state the window procedure hands over with every mouse message.
    void SetMousePosition(int32_t left, int32_t right, int32_t middle, int32_t extra1, int32_t extra2,
                          int32_t wheel, int32_t x, int32_t y);
    platform::Point GetMousePosition() const { return mouse_; }
    int32_t GetMouseWheel() const { return mouseWheel_; }
    // The interface's share of the window procedure: true when it handled the
    // message and wrote *result.
    bool OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result);

    // Keyboard focus on the desktop itself (no window of the interface has it).
    bool HasFocus() const { return focused_; }
    void SetFocus(bool focused) { focused_ = focused; }

    // The fade texture follows the device: released before a reset, made again after.
    void CreateFadeTexture() { fadeTexture_ = true; }
    void ReleaseFadeTexture() { fadeTexture_ = false; }
    bool HasFadeTexture() const { return fadeTexture_; }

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

    // The desktop's tooltip shows on pointing (the ToolTip setting clears it).
    void SetToolTipsEnabled(bool on) { toolTipsEnabled_ = on; }
    bool AreToolTipsEnabled() const { return toolTipsEnabled_; }

    // Shows or hides every window of the interface but the candidate list.
    void ShowAllWindows(bool show) { windowsShown_ = show; }
    bool AreWindowsShown() const { return windowsShown_; }

    // The full-screen overlay colour: reaches argb over seconds (at once for
    // seconds <= 0); 0 is no overlay.
    void SetOverlayColour(uint32_t argb, float seconds);
    // Advances the overlay transition by the frame time; the colour to fill
    // the desktop with (0: none).
    uint32_t AdvanceOverlayColour(float frameSeconds);
    uint32_t GetOverlayColour() const { return overlayColour_; }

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

private:
    bool created_ = false;
    bool focused_ = true;
    bool fadeTexture_ = false;
    platform::Rect rect_;
    platform::Point mouse_;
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
    bool windowsShown_ = true;
    bool toolTipsEnabled_ = true;
    int32_t lamps_[4] = {};
    uint32_t overlayStart_ = 0;
    uint32_t overlayTarget_ = 0;
    uint32_t overlayColour_ = 0;
    float overlayElapsed_ = 0;
    float overlayDuration_ = 0;
};

// Alpha offset of a patterned fade's texel (x, y): pattern 1..10, mode 1 fade
// in or 2 fade out. The texel's alpha is clamp(base + offset, 0, 255) with
// base = trunc(511 x fade alpha) - 255.
float FadePatternOffset(int32_t pattern, int32_t mode, int32_t x, int32_t y);

// The one desktop of the process.
CDesktop& GetDesktop();

// Set when the interface took an input message in this frame; the frame tick
// clears it.
extern int32_t UiInputConsumed;
// Bits of the game state; 0x1 is set when a fade-in ends.
extern uint32_t GameStateFlags;
// 1 while every window is hidden for a clean screen.
extern int32_t ScreenshotMode;

// The desktop's own parts beside the windows: the caption icons at the top
// right (quit, minimise, system options; a fourth, help, is never shown), the
// connection-lamp frame in the corner and their tooltips.
struct DesktopIcon {
    int32_t type;
    int32_t imageId;
    platform::Rect rect;  // empty: not shown
};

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

// The desktop start-up: the UI sprite pages, the desktop over the main
// window's client area, its icons and tooltip regions, the tooltip switch.
void StartDesktop();

// The toolkit's callbacks: a window's help caption icon was clicked (quit
// confirmation while a server connection is logged in, else the desktop's
// command 1002); whether windows snap while moved (the WinSnap setting).
void HelpIconCallback();
int32_t IsWindowSnapEnabled();

// The tooltip text of a key: 3800 the guest account's limit and remaining
// play time; others "GAME_DESKTOP_TIP_<key>" (key 3 shown as 4).
std::u16string GetToolTip(int32_t key);
// A caption icon was clicked: 1 when its type is handled.
int32_t OnButtonIcon(int32_t type);

}  // namespace desktop_parts
