#pragma once
// The window backend of a real display, on SDL2: a native window with an
// OpenGL 3.3 core context for each top-level window of the system, and the
// display's input turned into the system's messages.
#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "platform/window/click_counter.h"
#include "platform/window/window_backend.h"

namespace platform {

// SDL's video subsystem, started for the lifetime of the object.
class SdlVideo {
public:
    // Null when no display is reachable.
    static std::unique_ptr<SdlVideo> Start();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    SdlVideo() = default;
};

class SdlWindowBackend final : public WindowBackend {
public:
    explicit SdlWindowBackend(std::unique_ptr<SdlVideo> video);
    ~SdlWindowBackend() override;

    void Attach(WindowSystem* system) override { system_ = system; }
    Rect ScreenRect() const override;
    Rect WorkArea() const override;
    bool CreateNativeWindow(const NativeWindowState& state) override;
    void UpdateNativeWindow(const NativeWindowState& state) override;
    void DestroyNativeWindow(WindowHandle handle) override;
    void BringToFront(WindowHandle handle) override;
    void PumpEvents() override;
    std::optional<char16_t> KeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock) override;
    Point CursorPos() const override;
    void SetCursorPos(Point screen) override;
    void ShowSystemCursor(bool visible) override;
    void SetCursorShape(SystemCursor shape) override;
    bool SetCursorImage(const CursorImage& image) override;
    void ClipCursor(std::optional<Rect> screen) override;
    void CaptureMouse(WindowHandle window, bool capture) override;
    void SetImeWindowRect(WindowHandle window, Rect client) override;
    bool SetClipboardText(std::u16string_view text) override;
    std::optional<std::u16string> ClipboardText() override;
    bool SetDisplayMode(std::optional<Size> size) override;
    std::vector<ScreenMode> DisplayModes() const override;
    ScreenMode DesktopDisplayMode() const override;
    GlSurface* GetGlSurface(WindowHandle handle) override;

    // The native window of a system window, or null (child windows have none).
    SDL_Window* NativeWindow(WindowHandle handle) const;

private:
    struct Native;
    struct CursorDeleter {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };
    using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;

    Native* FindNative(WindowHandle handle) const;
    WindowHandle HandleOf(uint32_t sdlWindowId) const;
    // The window the screen and display modes are those of: the one last
    // brought to the front, else the first.
    Native* FrontNative() const;
    int DisplayIndex() const;
    void Apply(Native& native, const NativeWindowState& state, bool force);
    void ApplyGeometry(Native& native, const NativeWindowState& state);

    void OnKey(const SDL_KeyboardEvent& event);
    void OnTextInput(const SDL_TextInputEvent& event);
    void OnTextEditing(uint32_t windowId, const char* text, int32_t start, int32_t length);
    void OnMouseMotion(const SDL_MouseMotionEvent& event);
    void OnMouseButton(const SDL_MouseButtonEvent& event);
    void OnMouseWheel(const SDL_MouseWheelEvent& event);
    void OnWindowEvent(const SDL_WindowEvent& event);
    void OnMoved(WindowHandle window, Point clientOrigin);
    uint32_t MouseKeyFlags() const;

    std::unique_ptr<SdlVideo> video_;
    std::thread::id thread_;
    WindowSystem* system_ = nullptr;
    std::map<uint32_t, std::unique_ptr<Native>> natives_;
    uint32_t front_ = 0;
    uint32_t fullScreen_ = 0;  // the window shown in a full-screen display mode
    std::array<bool, SDL_NUM_SCANCODES> keysDown_{};
    uint32_t lastKeyFlags_ = 1;
    uint16_t keyMods_ = KMOD_NONE;  // modifiers as of the last key event read
    uint32_t mouseButtons_ = 0;  // MK_ flags of the buttons held
    // The display's own time of the press SDL reads next (the X server's),
    // which the clicks of a run are counted by.
    std::optional<uint32_t> pressTime_;
    ClickCounter clicks_;
    bool composing_ = false;
    float wheelRemainder_ = 0;
    std::map<SystemCursor, CursorPtr> systemCursors_;
    CursorPtr colourCursor_;
};

}  // namespace platform
