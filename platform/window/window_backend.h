#pragma once
// What the window system needs from a display: screen geometry, native
// windows that mirror the system's windows, raising a window, the cursor, the
// character a key types, and turning pending native input into messages.
// The headless backend (headless_window_backend.h) serves tests and CI; a real
// display backend implements the same interface.
#include <optional>
#include <string>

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

    // Switches the screen to a display mode of that size; none goes back to
    // the mode the desktop had. False when the display refuses the mode.
    virtual bool SetDisplayMode(std::optional<Size> size) = 0;

    // The OpenGL surface of a native window, owned by the backend and valid
    // until the window is destroyed; null when the backend cannot draw
    // (headless) or the window is unknown.
    virtual GlSurface* GetGlSurface(WindowHandle /*handle*/) { return nullptr; }
};

}  // namespace platform
