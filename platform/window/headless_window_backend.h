#pragma once
// A backend without a display. Tests configure the screen, look at the state
// of each native window, and inject input that arrives as posted messages.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/window/ime_state.h"
#include "platform/window/window_backend.h"

namespace platform {

struct HeadlessScreen {
    Rect screen{0, 0, 1920, 1080};
    Rect workArea{0, 0, 1920, 1080};
};

class HeadlessWindowBackend final : public WindowBackend {
public:
    explicit HeadlessWindowBackend(HeadlessScreen screen = {}) : screen_(screen) {}

    void Attach(WindowSystem* system) override { system_ = system; }
    Rect ScreenRect() const override { return screen_.screen; }
    Rect WorkArea() const override { return screen_.workArea; }
    bool CreateNativeWindow(const NativeWindowState& state) override;
    void UpdateNativeWindow(const NativeWindowState& state) override;
    void DestroyNativeWindow(WindowHandle handle) override;
    void BringToFront(WindowHandle handle) override;
    void PumpEvents() override {}
    std::optional<char16_t> KeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock) override;
    Point CursorPos() const override { return cursor_; }
    void SetCursorPos(Point screen) override { cursor_ = screen; }
    void ShowSystemCursor(bool visible) override { systemCursorVisible_ = visible; }
    void SetCursorShape(SystemCursor shape) override;
    bool SetCursorImage(const CursorImage& image) override;
    void ClipCursor(std::optional<Rect> screen) override { cursorClip_ = screen; }
    void CaptureMouse(WindowHandle window, bool capture) override;
    void SetImeWindowRect(WindowHandle window, Rect client) override { imeWindowRects_[window.id] = client; }
    bool SetClipboardText(std::u16string_view text) override;
    std::optional<std::u16string> ClipboardText() override { return clipboard_; }
    // The screen takes the mode's size; none restores the screen it started with.
    bool SetDisplayMode(std::optional<Size> size) override;
    std::vector<ScreenMode> DisplayModes() const override;
    ScreenMode DesktopDisplayMode() const override;

    // Inspection.
    void SetScreen(HeadlessScreen screen) { screen_ = screen; }
    // Modes the screen offers from now on (others are refused); by default it
    // offers only the desktop's size and takes any mode.
    void SetDisplayModes(std::vector<ScreenMode> modes) { modes_ = std::move(modes); }
    // The last state the system gave a native window; null when it has none.
    const NativeWindowState* Native(WindowHandle handle) const;
    bool SystemCursorVisible() const { return systemCursorVisible_; }
    // The system shape shown, or none while a colour image is.
    std::optional<SystemCursor> CursorShape() const { return cursorShape_; }
    const std::optional<CursorImage>& CursorImageShown() const { return cursorImage_; }
    std::optional<Rect> CursorClip() const { return cursorClip_; }
    // Where the input method's own windows go for a window, or none.
    std::optional<Rect> ImeWindowRect(WindowHandle window) const {
        auto it = imeWindowRects_.find(window.id);
        return it == imeWindowRects_.end() ? std::nullopt : std::optional<Rect>(it->second);
    }
    // The window the mouse is captured for, or none.
    WindowHandle MouseCapture() const { return captured_; }
    // Display modes set, oldest first (none: back to the desktop's).
    const std::vector<std::optional<Size>>& DisplayModeHistory() const { return displayModes_; }
    // The display refuses modes of this size from now on.
    void RefuseDisplayMode(Size size) { refused_.push_back(size); }
    // Windows brought to the front, oldest first.
    const std::vector<WindowHandle>& FrontHistory() const { return frontHistory_; }

    // Input injection; each posts what a display would deliver to the window.
    // A key goes down or up (WM_SYSKEYDOWN/UP while Alt is held or for Alt itself).
    void InjectKey(WindowHandle window, uint32_t vk, bool down);
    // A mouse message at a client point with the MK_ button flags; the wheel
    // message carries the delta in notches of WHEEL_DELTA and, like every wheel
    // message, a screen point. Moves the cursor there.
    void InjectMouse(WindowHandle window, uint32_t message, Point client, uint32_t keyFlags, int32_t wheel = 0);
    // The close control of the window's title bar: SC_CLOSE unless greyed.
    bool ClickCloseButton(WindowHandle window);
    // Any other message.
    void InjectMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    // Text typed without keys (a paste from an input tool, an on-screen keyboard).
    void InjectText(WindowHandle window, std::u16string_view text);
    // The input method's composition changed (GCS_ flags of what changed).
    void InjectComposition(WindowHandle window, uint32_t changed, ImeComposition state);

private:
    WindowSystem* system_ = nullptr;
    HeadlessScreen screen_;
    Point cursor_;
    std::map<uint32_t, NativeWindowState> natives_;
    std::vector<WindowHandle> frontHistory_;
    bool keysDown_[256] = {};
    bool systemCursorVisible_ = true;
    std::optional<SystemCursor> cursorShape_ = SystemCursor::kArrow;
    std::optional<CursorImage> cursorImage_;
    std::optional<Rect> cursorClip_;
    WindowHandle captured_;
    std::map<uint32_t, Rect> imeWindowRects_;
    std::optional<std::u16string> clipboard_;
    std::optional<HeadlessScreen> desktopScreen_;  // the screen before the first mode change
    std::vector<std::optional<Size>> displayModes_;
    std::vector<Size> refused_;
    std::vector<ScreenMode> modes_;
};

}  // namespace platform
