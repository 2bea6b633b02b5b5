#pragma once
// What the window system needs from a display: screen geometry, native
// windows that mirror the system's windows, raising a window, the cursor, the
// character a key types, and turning pending native input into messages.
// The headless backend (headless_window_backend.h) serves tests and CI; a real
// display backend implements the same interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/accelerator.h"
#include "platform/window/geometry.h"
#include "platform/window/gl_surface.h"
#include "platform/window/messages.h"

namespace platform {

class WindowSystem;

// What a window is, apart from where it lies.
struct WindowAttributes {
    WindowHandle handle;
    WindowHandle parent;
    std::u16string className;
    uint32_t classStyle = 0;  // CS_ flags of the window's class
    std::u16string caption;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool topMost = false;
    bool closeGrayed = false;
    std::optional<Rect> region;  // window coordinates; none draws the whole window
};

// The state of one window as the backend should show it.
struct NativeWindowState : WindowAttributes {
    Rect windowRect;  // screen coordinates of the frame
    Rect clientRect;  // screen coordinates of the client area
};

// One display mode of the screen a window is on.
struct ScreenMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;
    int32_t refreshRate = 0;  // Hz, 0 when unknown
    friend bool operator==(const ScreenMode&, const ScreenMode&) = default;
};

// The system's own cursor shapes.
enum class SystemCursor { kArrow, kIBeam, kWait, kCross, kHand, kSizeAll, kSizeNwse, kSizeNesw, kSizeWe, kSizeNs, kNo };

// A colour cursor: rows top to bottom, pixels 0xAARRGGBB.
struct CursorImage {
    int32_t width = 0;
    int32_t height = 0;
    Point hotSpot;
    std::vector<uint32_t> pixels;
};

// Whether a colour cursor can be shown: 1 to 256 pixels each way, every
// pixel present, the hot spot inside.
bool IsUsableCursorImage(const CursorImage& image);

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // The window system the backend feeds with input; null detaches it.
    virtual void Attach(WindowSystem* system) = 0;

    virtual Rect ScreenRect() const = 0;
    // The screen minus task bars and docks.
    virtual Rect WorkArea() const = 0;

    virtual bool CreateNativeWindow(const NativeWindowState& state) = 0;
    virtual void UpdateNativeWindow(const NativeWindowState& state) = 0;
    virtual void DestroyNativeWindow(WindowHandle handle) = 0;
    // Puts the window above the others and gives it the keyboard.
    virtual void BringToFront(WindowHandle handle) = 0;

    // Turns native input that arrived since the last call into posted messages.
    virtual void PumpEvents() = 0;

    // The character a key-down of vk types, if any.
    virtual std::optional<char16_t> KeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock) = 0;

    // Cursor position in screen coordinates.
    virtual Point CursorPos() const = 0;
    virtual void SetCursorPos(Point screen) = 0;
    // Shows or hides the system's own cursor over the client's windows.
    virtual void ShowSystemCursor(bool visible) = 0;
    // The cursor shown over the client's windows: a system shape, or a colour
    // image (false when the image is unusable: empty, too large, pixels
    // missing, hot spot outside).
    virtual void SetCursorShape(SystemCursor shape) = 0;
    virtual bool SetCursorImage(const CursorImage& image) = 0;
    // Keeps the cursor inside a screen rectangle; none frees it.
    virtual void ClipCursor(std::optional<Rect> screen) = 0;
    // While captured, mouse input reaches the window even outside it.
    virtual void CaptureMouse(WindowHandle window, bool capture) = 0;
    // Where the input method shows its own composition and candidate windows:
    // a rectangle in the window's client coordinates (the text being typed).
    virtual void SetImeWindowRect(WindowHandle window, Rect client) = 0;

    // Text on the clipboard; none when it holds no text.
    virtual bool SetClipboardText(std::u16string_view text) = 0;
    virtual std::optional<std::u16string> ClipboardText() = 0;

    // Switches the screen to a display mode of that size; none goes back to
    // the mode the desktop had. False when the display refuses the mode.
    virtual bool SetDisplayMode(std::optional<Size> size) = 0;
    // Modes the screen offers (the screen of the first native window) and the
    // mode the desktop had before any change.
    virtual std::vector<ScreenMode> DisplayModes() const = 0;
    virtual ScreenMode DesktopDisplayMode() const = 0;

    // The OpenGL surface of a native window, owned by the backend and valid
    // until the window is destroyed; null when the backend cannot draw
    // (headless) or the window is unknown.
    virtual GlSurface* GetGlSurface(WindowHandle /*handle*/) { return nullptr; }
};

}  // namespace platform
