/*
 * Carries the window system's top-level windows, cursor, clipboard and display modes onto SDL2,
 * and turns SDL's events back into the system's messages. State flows out through
 * CreateNativeWindow and UpdateNativeWindow, which both end in Apply, where the wanted state is
 * compared with the one last applied. Input flows in through PumpEvents, whose handlers find the
 * window by its SDL id and report to the attached WindowSystem; until Attach has been called, no
 * events are read. natives_ joins the two directions, and front_ and fullScreen_ hold ids from it,
 * with 0 for none.
 */
#include "platform/window/sdl/sdl_window_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <deque>

#include "platform/os/unicode.h"
#include "platform/window/display_backend.h"
#include "platform/window/ime_state.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/sdl/sdl_keys.h"
#include "platform/window/sdl/x11_press_time.h"
#include "platform/window/window_system.h"

namespace platform {

// ---- the OpenGL surface of a native window ----

namespace {

// ISC_SHOWUIALL: the composition, the guide and the four candidate windows.
constexpr LParam kImeShowAllUi = static_cast<LParam>(0xC000000F);

// Owns the context but only borrows the window, so it has to be destroyed while the window still
// exists.
class SdlGlSurface final : public GlSurface {
public:
    SdlGlSurface(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SdlGlSurface() override {
        // A current context is unbound before it is deleted, so the thread is not left with a dead
        // one. Some other context that is current stays bound.
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    // A copy would delete the same context a second time.
    SdlGlSurface(const SdlGlSurface&) = delete;
    SdlGlSurface& operator=(const SdlGlSurface&) = delete;

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
    // Measured in framebuffer pixels, the unit a GL viewport takes, rather than in window
    // coordinates.
    Size DrawableSize() const override {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return Size{w, h};
    }
    void SetSwapInterval(int interval) override { SDL_GL_SetSwapInterval(interval); }
    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

std::string ToUtf8(std::u16string_view text) { return Utf16ToUtf8(text).text; }
// A null pointer is read as empty text.
std::u16string FromUtf8(const char* text) { return Utf8ToUtf16(text ? text : "").text; }

// There is no default case, so a compiler can warn when a shape is left out; the return after the
// switch covers values outside the enumeration.
SDL_SystemCursor SdlCursorOf(SystemCursor shape) {
    switch (shape) {
        case SystemCursor::kArrow: return SDL_SYSTEM_CURSOR_ARROW;
        case SystemCursor::kIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case SystemCursor::kWait: return SDL_SYSTEM_CURSOR_WAIT;
        case SystemCursor::kCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case SystemCursor::kHand: return SDL_SYSTEM_CURSOR_HAND;
        case SystemCursor::kSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
        case SystemCursor::kSizeNwse: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case SystemCursor::kSizeNesw: return SDL_SYSTEM_CURSOR_SIZENESW;
        case SystemCursor::kSizeWe: return SDL_SYSTEM_CURSOR_SIZEWE;
        case SystemCursor::kSizeNs: return SDL_SYSTEM_CURSOR_SIZENS;
        case SystemCursor::kNo: return SDL_SYSTEM_CURSOR_NO;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// SDL gives a corner and a size, Rect gives edges: x 100, y 50, w 800, h 600 becomes left 100, top
// 50, right 900, bottom 650.
Rect RectOf(const SDL_Rect& r) { return Rect{r.x, r.y, r.x + r.w, r.y + r.h}; }

}  // namespace

// ---- video start-up ----

std::unique_ptr<SdlVideo> SdlVideo::Start() {
    // A display is an X server or a Wayland compositor the session names;
    // SDL's other video drivers (off-screen, dummy, the bare console) are not.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set; one non-empty variable is enough to go
    // on.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return nullptr;
    // Only those drivers; the user may still choose one of them.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
    // The client handles SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Mouse capture follows SetCapture only, as the window procedure expects.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Double clicks within 4 pixels of the first click, as on the original's desktop.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
    // The client draws the composition itself and needs all of it.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    // Text too long for the fixed buffer of SDL_TEXTEDITING then arrives as SDL_TEXTEDITING_EXT,
    // which PumpEvents has to free.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Leaving full screen must not minimise the window when it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The hints come before this call because SDL picks its video driver while it initialises.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: the display cannot be opened: %s\n", SDL_GetError());
        return nullptr;
    }
    // From here on the object owns the subsystem, so the early return below shuts it down again
    // through the destructor. The failure above returns before the object exists, which keeps each
    // quit paired with a successful init.
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    // The driver hint has the lowest priority, so the user's environment can name another driver.
    // What SDL really started is therefore checked, with null read as no driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland") {
        std::fprintf(stderr, "window: SDL offers no display, only its \"%s\" video\n", driver.c_str());
        return nullptr;
    }
    return video;
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

// Null tells the caller that no display can be used. Otherwise the backend takes over the video
// subsystem and keeps it running for as long as it lives.
std::unique_ptr<WindowBackend> CreateDisplayWindowBackend() {
    std::unique_ptr<SdlVideo> video = SdlVideo::Start();
    if (!video) return nullptr;
    return std::make_unique<SdlWindowBackend>(std::move(video));
}

// ---- native windows ----

// A member's type is local to this file; GCC flags that when the file is
// compiled as part of a combined (unity) source.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif
// What the backend keeps for one top-level window. applied is empty until the first Apply and then
// holds the state last sent to SDL. gl stays null until GetGlSurface is first asked for it, and
// openGl turns false when either the OpenGL window or its context cannot be made.
struct SdlWindowBackend::Native {
    WindowHandle handle;
    SDL_Window* window = nullptr;
    bool openGl = false;
    std::optional<NativeWindowState> applied;
    std::unique_ptr<SdlGlSurface> gl;
    // Client origins this backend moved the window to whose move events have
    // not come back yet; those events are not the user's.
    std::deque<Point> ownMoves;

    // The context goes first, because the surface's destructor still uses the window.
    ~Native() {
        gl.reset();
        if (window) SDL_DestroyWindow(window);
    }
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The constructing thread is remembered and PumpEvents does nothing on any other, so construct
// this on the thread that ran SdlVideo::Start. Text input stays on for the backend's whole life.
SdlWindowBackend::SdlWindowBackend(std::unique_ptr<SdlVideo> video)
    : video_(std::move(video)), thread_(std::this_thread::get_id()) {
    SDL_StartTextInput();
    // The display's own messages come too, for the time of each press.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// Windows and cursors must go while SDL's video still runs; video_ is the first member declared
// and so is destroyed last, after this body. The default cursor is put back before the backend's
// own cursors are freed, so none of them is in use at that moment.
SdlWindowBackend::~SdlWindowBackend() {
    SDL_StopTextInput();
    natives_.clear();
    SDL_SetCursor(SDL_GetDefaultCursor());
    colourCursor_.reset();
    systemCursors_.clear();
}

// Null for a child window, which never gets an entry in natives_, and for a window already
// destroyed. Callers have to expect both.
SdlWindowBackend::Native* SdlWindowBackend::FindNative(WindowHandle handle) const {
    auto it = natives_.find(handle.id);
    return it == natives_.end() ? nullptr : it->second.get();
}

SDL_Window* SdlWindowBackend::NativeWindow(WindowHandle handle) const {
    const Native* native = FindNative(handle);
    return native ? native->window : nullptr;
}

// For an id SDL no longer knows, the lookup gives null. No entry holds a null window, since
// CreateNativeWindow stores only windows that were made, so the result is then an empty handle and
// the event handlers drop the event.
WindowHandle SdlWindowBackend::HandleOf(uint32_t sdlWindowId) const {
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    for (const auto& [id, native] : natives_) {
        if (native->window == window) return native->handle;
    }
    return {};
}

// The fallback is the window with the lowest id, as the map is sorted by id. The result is null
// only when there are no native windows.
SdlWindowBackend::Native* SdlWindowBackend::FrontNative() const {
    if (Native* front = FindNative(WindowHandle{front_})) return front;
    return natives_.empty() ? nullptr : natives_.begin()->second.get();
}

// Display 0 stands in when there is no window yet or SDL cannot place it, so the screen queries
// also work before the first window is created.
int SdlWindowBackend::DisplayIndex() const {
    const Native* native = FrontNative();
    const int index = native ? SDL_GetWindowDisplayIndex(native->window) : 0;
    return index < 0 ? 0 : index;
}

// The window is made hidden, and the forced Apply at the end sets its frame and place before
// showing it if the state says visible. A child window reports success without getting an entry,
// so later calls for it find nothing and do nothing.
bool SdlWindowBackend::CreateNativeWindow(const NativeWindowState& state) {
    if (state.parent) return true;  // child windows are drawn by their top-level window
    const Rect& client = state.clientRect;
    // An empty client area becomes 1 by 1. ApplyGeometry uses the same lower limit; if the two
    // differed, an empty window would be resized again on its first update.
    const int w = std::max(client.Width(), 1);
    const int h = std::max(client.Height(), 1);
    const std::string title = ToUtf8(state.caption);
    // These must be set before SDL_CreateWindow, which chooses the pixel format by the buffer
    // sizes. The version and profile are used later, when GetGlSurface creates the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    auto native = std::make_unique<Native>();
    native->handle = state.handle;
    native->openGl = true;
    native->window = SDL_CreateWindow(title.c_str(), client.left, client.top, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!native->window) {
        // A display without OpenGL still shows the window and takes input.
        std::fprintf(stderr, "window: no OpenGL window (%s)\n", SDL_GetError());
        // GetGlSurface answers null for this window from now on.
        native->openGl = false;
        native->window = SDL_CreateWindow(title.c_str(), client.left, client.top, w, h, SDL_WINDOW_HIDDEN);
    }
    if (!native->window) {
        std::fprintf(stderr, "window: cannot create a window: %s\n", SDL_GetError());
        return false;
    }
    // Moving the unique_ptr into the map does not move the object it points to, so this reference
    // stays valid after the next line.
    Native& created = *native;
    natives_[state.handle.id] = std::move(native);
    Apply(created, state, true);
    return true;
}

void SdlWindowBackend::UpdateNativeWindow(const NativeWindowState& state) {
    if (Native* native = FindNative(state.handle)) Apply(*native, state, false);
}

// Erasing the entry destroys the context and then the window, so a surface obtained from
// GetGlSurface for this window must not be used afterwards.
void SdlWindowBackend::DestroyNativeWindow(WindowHandle handle) {
    if (fullScreen_ == handle.id) fullScreen_ = 0;
    if (front_ == handle.id) front_ = 0;
    natives_.erase(handle.id);
}

// The comparison is with what SDL reports now, not with the last applied state, because the user
// may have moved the window since.
void SdlWindowBackend::ApplyGeometry(Native& native, const NativeWindowState& state) {
    const Rect& client = state.clientRect;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(native.window, &x, &y);
    SDL_GetWindowSize(native.window, &w, &h);
    const int wantW = std::max(client.Width(), 1);
    const int wantH = std::max(client.Height(), 1);
    if (w != wantW || h != wantH) SDL_SetWindowSize(native.window, wantW, wantH);
    if (x != client.left || y != client.top) {
        SDL_SetWindowPosition(native.window, client.left, client.top);
        // Lets OnMoved recognise the echo. If the window goes from (0, 0) to (100, 50), the event
        // for (100, 50) is swallowed instead of being reported as a move by the user. The list is
        // capped at 8, so moves whose events never come back do not pile up.
        native.ownMoves.push_back(Point{client.left, client.top});
        if (native.ownMoves.size() > 8) native.ownMoves.pop_front();
    }
}

// Sends SDL only what differs from the last applied state, or everything when force is set. old is
// null only before the first Apply, so that call has to be forced: the force test then
// short-circuits ahead of each use of old.
void SdlWindowBackend::Apply(Native& native, const NativeWindowState& state, bool force) {
    const NativeWindowState* old = native.applied ? &*native.applied : nullptr;
    SDL_Window* window = native.window;
    if (force || old->caption != state.caption) SDL_SetWindowTitle(window, ToUtf8(state.caption).c_str());
    // A window with a caption gets the window manager's frame; a popup (the
    // full-screen style) has none.
    const bool bordered = (state.style & WS_CAPTION) != 0;
    if (force || ((old->style & WS_CAPTION) != 0) != bordered) {
        SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
    }
    if (force || old->topMost != state.topMost) {
        SDL_SetWindowAlwaysOnTop(window, state.topMost ? SDL_TRUE : SDL_FALSE);
    }
    // A minimised window keeps the place it will be restored to; a window in a
    // full-screen display mode covers the screen whatever its rectangle.
    if (!state.minimized && fullScreen_ != state.handle.id) ApplyGeometry(native, state);
    if (force || old->visible != state.visible) {
        if (state.visible) {
            SDL_ShowWindow(window);
        } else {
            SDL_HideWindow(window);
        }
    }
    // A forced pass can minimise but does not restore, so a window that has just been created or
    // has left full screen gets no needless restore request.
    if (state.visible && (force || old->minimized != state.minimized)) {
        if (state.minimized) {
            SDL_MinimizeWindow(window);
        } else if (!force) {
            SDL_RestoreWindow(window);
        }
    }
    // This comes last because old points into applied and is read up to here. When SetDisplayMode
    // passes in the applied state itself, this is a harmless self-assignment.
    native.applied = state;
}

void SdlWindowBackend::BringToFront(WindowHandle handle) {
    Native* native = FindNative(handle);
    if (!native) return;
    // Set even when the window is hidden or minimised and so is not raised below: the screen
    // queries, cursor clipping and mode changes follow this window from now on.
    front_ = handle.id;
    // A minimised window is activated where it is: raising it would restore it.
    if (native->applied && native->applied->visible && !native->applied->minimized) SDL_RaiseWindow(native->window);
}

// The context is made on the first request and the same surface is returned after that. The
// backend keeps ownership; callers only borrow the pointer.
GlSurface* SdlWindowBackend::GetGlSurface(WindowHandle handle) {
    Native* native = FindNative(handle);
    if (!native || !native->openGl) return nullptr;
    if (!native->gl) {
        SDL_GLContext context = SDL_GL_CreateContext(native->window);
        if (!context) {
            std::fprintf(stderr, "window: no OpenGL 3.3 core context: %s\n", SDL_GetError());
            // Later calls then return null at once instead of trying and printing the error again.
            native->openGl = false;
            return nullptr;
        }
        native->gl = std::make_unique<SdlGlSurface>(native->window, context);
    }
    return native->gl.get();
}

// ---- screen and display modes ----

Rect SdlWindowBackend::ScreenRect() const {
    // These are desktop coordinates, so on a second monitor the left or top edge need not be 0. A
    // fixed 1024 by 768 screen is the answer when SDL cannot give the bounds.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(DisplayIndex(), &bounds) != 0) return Rect{0, 0, 1024, 768};
    return RectOf(bounds);
}

Rect SdlWindowBackend::WorkArea() const {
    SDL_Rect bounds{};
    // Without a known work area, the whole screen counts as usable.
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &bounds) != 0) return ScreenRect();
    return RectOf(bounds);
}

std::vector<ScreenMode> SdlWindowBackend::DisplayModes() const {
    std::vector<ScreenMode> modes;
    const int display = DisplayIndex();
    // A negative count, SDL's sign of an error, skips the loop and leaves the list empty.
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        // Depth is counted from the bytes a pixel takes up: a 565 format uses 2 bytes and gives
        // 16, while 8-8-8 colour stored in 4 bytes gives 32. Formats that differ only in channel
        // order thus become equal modes, and the search below keeps just one of them.
        const ScreenMode m{mode.w, mode.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate};
        if (std::find(modes.begin(), modes.end(), m) == modes.end()) modes.push_back(m);
    }
    return modes;
}

// Depth is worked out the same way as in DisplayModes, so the result can be compared with that
// list. A default ScreenMode means SDL could not tell.
ScreenMode SdlWindowBackend::DesktopDisplayMode() const {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) return ScreenMode{};
    return ScreenMode{mode.w, mode.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate};
}

// With a size, the front window enters full screen in a listed mode of exactly that size. Without
// one, the window in full screen goes back to its frame and rectangle, and having none there
// counts as success.
bool SdlWindowBackend::SetDisplayMode(std::optional<Size> size) {
    Native* native = FrontNative();
    if (!native) return false;
    if (!size) {
        if (fullScreen_ == 0) return true;
        Native* shown = FindNative(WindowHandle{fullScreen_});
        // Cleared before the Apply below, which skips the geometry of the window this names and
        // would otherwise not put it back in place.
        fullScreen_ = 0;
        if (!shown) return true;
        if (SDL_SetWindowFullscreen(shown->window, 0) != 0) return false;
        // Forced, because the state is compared with itself here and an ordinary pass would find
        // no change in title, frame or visibility to send.
        if (shown->applied) Apply(*shown, *shown->applied, true);
        return true;
    }
    // Only a mode the screen lists, at the desktop's depth and rate when it
    // offers that size more than once.
    const int display = SDL_GetWindowDisplayIndex(native->window);
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop);
    std::optional<SDL_DisplayMode> chosen;
    const int count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &mode) != 0) continue;
        if (mode.w != size->cx || mode.h != size->cy) continue;
        const bool likeDesktop = mode.format == desktop.format && mode.refresh_rate == desktop.refresh_rate;
        // The first mode of the right size is kept until one like the desktop replaces it. With a
        // 60 Hz desktop and the same format throughout, a list of 75, 60 and 50 Hz picks 75, then
        // 60, and 50 no longer displaces it.
        if (!chosen || likeDesktop) chosen = mode;
    }
    if (!chosen) return false;
    // The mode is set first because SDL_WINDOW_FULLSCREEN switches the screen to the mode stored
    // with the window.
    if (SDL_SetWindowDisplayMode(native->window, &*chosen) != 0) return false;
    if (SDL_SetWindowFullscreen(native->window, SDL_WINDOW_FULLSCREEN) != 0) return false;
    // Recorded only once both calls have succeeded. While it is set, Apply leaves the window's
    // geometry alone and OnMoved ignores its move events.
    fullScreen_ = native->handle.id;
    return true;
}

// ---- cursor ----

Point SdlWindowBackend::CursorPos() const {
    // Desktop coordinates, the same that SetCursorPos takes.
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return Point{x, y};
}

void SdlWindowBackend::SetCursorPos(Point screen) { SDL_WarpMouseGlobal(screen.x, screen.y); }

void SdlWindowBackend::ShowSystemCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindowBackend::SetCursorShape(SystemCursor shape) {
    // Each shape is created on first use and then reused. A failed creation leaves the entry
    // empty, so the next request for that shape tries again.
    CursorPtr& cursor = systemCursors_[shape];
    if (!cursor) cursor.reset(SDL_CreateSystemCursor(SdlCursorOf(shape)));
    if (cursor) SDL_SetCursor(cursor.get());
    // Kept until after the switch above, as the image cursor may be the one on screen.
    colourCursor_.reset();
}

bool SdlWindowBackend::SetCursorImage(const CursorImage& image) {
    if (!IsUsableCursorImage(image)) return false;
    // The surface borrows the caller's pixels without copying them, and they are only read, hence
    // the const_cast. SDL_CreateColorCursor makes its own copy, so both the surface and the image
    // may go afterwards. The pitch is in bytes: a row of 32 pixels takes 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    CursorPtr cursor(SDL_CreateColorCursor(surface, image.hotSpot.x, image.hotSpot.y));
    SDL_FreeSurface(surface);
    if (!cursor) return false;
    SDL_SetCursor(cursor.get());
    colourCursor_ = std::move(cursor);  // the one shown before is freed after the switch
    return true;
}

void SdlWindowBackend::ClipCursor(std::optional<Rect> screen) {
    Native* native = FrontNative();
    if (!native) return;
    if (!screen) {
        // A null rectangle lifts the confinement.
        SDL_SetWindowMouseRect(native->window, nullptr);
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(native->window, &x, &y);
    // SDL wants the rectangle relative to the window. With the window at (100, 50), a clip from
    // (300, 250) to (500, 400) becomes x 200, y 200, w 200, h 150. It is worked out once, so a
    // later move of the window carries the clip along.
    const SDL_Rect local{screen->left - x, screen->top - y, screen->Width(), screen->Height()};
    SDL_SetWindowMouseRect(native->window, &local);
}

void SdlWindowBackend::CaptureMouse(WindowHandle /*window*/, bool capture) {
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SdlWindowBackend::SetImeWindowRect(WindowHandle /*window*/, Rect client) {
    // SDL keeps one text-input rectangle, for the window with the keyboard.
    SDL_Rect rect{client.left, client.top, client.Width(), client.Height()};
    // The input method uses this rectangle to place its candidate list next to the text.
    SDL_SetTextInputRect(&rect);
}

// ---- clipboard ----

bool SdlWindowBackend::SetClipboardText(std::u16string_view text) {
    return SDL_SetClipboardText(ToUtf8(text).c_str()) == 0;
}

std::optional<std::u16string> SdlWindowBackend::ClipboardText() {
    // An empty clipboard gives no value rather than an empty string.
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::u16string result = FromUtf8(text);
    // The text is a copy made by SDL's allocator, so it has to be released with SDL_free, after
    // the conversion has read it.
    SDL_free(text);
    return result;
}

// ---- input ----

std::optional<char16_t> SdlWindowBackend::KeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock) {
    // Printable characters arrive as text input in the user's own layout;
    // the keys that type control characters (Enter, Tab, Backspace, Escape,
    // Ctrl with a letter) do not, so they are typed here.
    const std::optional<char16_t> c = UsLayoutKeyToChar(vk, modifiers, capsLock);
    // Only control characters pass: Enter gives 0x0D and is returned, while a plain "a" (0x61) is
    // dropped because OnTextInput delivers it and it would be typed twice.
    if (c && (*c < 0x20 || *c == 0x7F)) return c;
    return std::nullopt;
}

// Built from the state as of the last event handled, not from SDL's current state, which may
// already be ahead of it. Left button and Shift held give 0x0001 | 0x0004 = 0x0005.
uint32_t SdlWindowBackend::MouseKeyFlags() const {
    uint32_t flags = mouseButtons_;
    if (keyMods_ & KMOD_SHIFT) flags |= MK_SHIFT;
    if (keyMods_ & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

void SdlWindowBackend::OnKey(const SDL_KeyboardEvent& event) {
    const WindowHandle window = HandleOf(event.windowID);
    const int scancode = event.keysym.scancode;
    if (!window || scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    const std::optional<KeyCode> key = KeyFromSdlScancode(scancode, (event.keysym.mod & KMOD_NUM) != 0);
    const bool down = event.state == SDL_PRESSED;
    // SDL's own modifier state is already that after every event read;
    // input that follows this key sees the modifiers as of this key.
    keyMods_ = event.keysym.mod;
    // False for a first press, true for an auto-repeat and for the release of a key seen going
    // down. It has to be read before the next line overwrites the entry.
    const bool wasDown = keysDown_[static_cast<size_t>(scancode)] || event.repeat != 0;
    keysDown_[static_cast<size_t>(scancode)] = down;
    // Keys without a virtual key stop here, after the modifiers and the key table have been
    // brought up to date.
    if (!key) return;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const bool control = (event.keysym.mod & KMOD_CTRL) != 0;
    const uint32_t message = KeyMessageFor(key->vk, down, alt, control);
    const uint32_t flags = KeyMessageFlags(*key, alt, wasDown, !down);
    // A text event does not say which key caused it, so OnTextInput passes on the flags of the
    // latest press.
    if (down) lastKeyFlags_ = flags;
    system_->PostMessage(window, message, key->vk, static_cast<LParam>(flags));
}

void SdlWindowBackend::OnTextInput(const SDL_TextInputEvent& event) {
    const WindowHandle window = HandleOf(event.windowID);
    if (!window) return;
    const std::u16string text = FromUtf8(event.text);
    // Text that arrives during a composition is its result and goes out as one piece. Otherwise it
    // is ordinary typing and goes to PostTypedText below.
    if (composing_) {
        // The input method finished: the result, then the end of the composition.
        ImeComposition done;
        done.result = text;
        // Clause boundaries count UTF-16 units from the start; two of them make one clause over
        // the whole text, so a result of three units gives {0, 3}.
        done.resultClauses = {0, static_cast<uint32_t>(text.size())};
        system_->PostImeComposition(window, GCS_RESULTSTR | GCS_RESULTCLAUSE, std::move(done));
        system_->PostMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
        composing_ = false;
        return;
    }
    system_->PostTypedText(window, text, lastKeyFlags_, (keyMods_ & KMOD_ALT) != 0);
}

// Empty text while composing cancels the composition, and otherwise it is ignored, which covers an
// empty edit arriving after OnTextInput has already ended it. Other text opens a composition if
// none is open and then updates it.
void SdlWindowBackend::OnTextEditing(uint32_t windowId, const char* text, int32_t start, int32_t length) {
    const WindowHandle window = HandleOf(windowId);
    if (!window) return;
    std::u16string composition = FromUtf8(text);
    if (composition.empty()) {
        if (!composing_) return;
        // Cancelled: the composition empties and ends.
        system_->PostImeComposition(window, GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS, {});
        system_->PostMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
        composing_ = false;
        return;
    }
    if (!composing_) {
        // The start has to be queued ahead of the first composition data, and composing_ makes
        // sure it is posted once per composition.
        system_->PostMessage(window, WM_IME_STARTCOMPOSITION, 0, 0);
        composing_ = true;
    }
    system_->PostImeComposition(window, GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS,
                                CompositionFromEditing(std::move(composition), start, length));
}

void SdlWindowBackend::OnMouseMotion(const SDL_MouseMotionEvent& event) {
    const WindowHandle window = HandleOf(event.windowID);
    if (!window) return;
    if (!system_->GetCapture()) {
        // Sent rather than posted, so the window has chosen its cursor before the move is queued.
        // As on Windows, no cursor request is made while the mouse is captured.
        system_->SendMessage(window, WM_SETCURSOR, window.id, MakeLParam(static_cast<int32_t>(HTCLIENT), WM_MOUSEMOVE));
    }
    system_->PostMessage(window, WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(event.x, event.y));
}

void SdlWindowBackend::OnMouseButton(const SDL_MouseButtonEvent& event) {
    const WindowHandle window = HandleOf(event.windowID);
    if (!window) return;
    struct ButtonMessages {
        uint32_t flag, down, up, doubleClick;
        uint32_t extra;  // XBUTTON1/2 in the high word of wParam
    };
    ButtonMessages b{};
    switch (event.button) {
        case SDL_BUTTON_LEFT: b = {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 0}; break;
        case SDL_BUTTON_RIGHT: b = {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 0}; break;
        case SDL_BUTTON_MIDDLE: b = {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 0}; break;
        case SDL_BUTTON_X1: b = {MK_XBUTTON1, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, XBUTTON1}; break;
        case SDL_BUTTON_X2: b = {MK_XBUTTON2, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, XBUTTON2}; break;
        // Other buttons are dropped before the held-button state is touched.
        default: return;
    }
    const bool down = event.state == SDL_PRESSED;
    // Updated before MouseKeyFlags is read below, so a press carries its own flag and a release
    // does not. With the right button held (0x0002), pressing left reports 0x0003 and releasing it
    // reports 0x0002.
    mouseButtons_ = down ? (mouseButtons_ | b.flag) : (mouseButtons_ & ~b.flag);
    uint32_t message = down ? b.down : b.up;
    // Every second click of a run is a double click, for classes that take
    // them. The run is counted by when the presses were made where the
    // display tells it, else by when they are read.
    if (down) {
        const uint32_t made = pressTime_.value_or(SDL_GetTicks());
        // Presses are counted for every window, including those whose class takes no double
        // clicks.
        const uint32_t clicks = clicks_.Press(event.button, made, Point{event.x, event.y});
        const Native* native = FindNative(window);
        const bool doubleClicks = native && native->applied && (native->applied->classStyle & CS_DBLCLKS) != 0;
        // In a run of four clicks, the first and third stay plain presses and the second and
        // fourth become double clicks. The double click replaces the press message; it is not
        // posted in addition to it.
        if (doubleClicks && clicks % 2 == 0) message = b.doubleClick;
    }
    system_->PostMessage(window, message, MakeWParam(MouseKeyFlags(), b.extra), MakeLParam(event.x, event.y));
}

void SdlWindowBackend::OnMouseWheel(const SDL_MouseWheelEvent& event) {
    const WindowHandle window = HandleOf(event.windowID);
    if (!window) return;
    float notches = event.preciseY;
    // SDL marks the values as reversed under natural scrolling; turning the sign back gives the
    // wheel's own direction.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Fractions of a notch (smooth scrolling) add up until they reach a unit.
    const float units = notches * static_cast<float>(WHEEL_DELTA) + wheelRemainder_;
    // One notch is 120 units, so a quarter notch posts 30. Steps of 0.004 notch are 0.48 units:
    // the first two post nothing, and the third reaches 1.44, posts 1 and keeps 0.44. Truncating
    // towards zero treats both directions alike.
    const int32_t delta = static_cast<int32_t>(std::trunc(units));
    // Stored before the early return, or small steps would be lost instead of adding up.
    wheelRemainder_ = units - static_cast<float>(delta);
    if (delta == 0) return;
    // The wheel message carries screen coordinates, unlike the other mouse messages here, which
    // use client ones.
    const Point screen = CursorPos();
    system_->PostMessage(window, WM_MOUSEWHEEL, MakeWParam(MouseKeyFlags(), static_cast<uint32_t>(delta)),
                         MakeLParam(screen.x, screen.y));
}

void SdlWindowBackend::OnMoved(WindowHandle window, Point clientOrigin) {
    Native* native = FindNative(window);
    // Moves in full screen come from the mode switch and must not replace the rectangle the window
    // returns to.
    if (!native || fullScreen_ == window.id) return;
    auto own = std::find(native->ownMoves.begin(), native->ownMoves.end(), clientOrigin);
    if (own != native->ownMoves.end()) {
        // Earlier entries go too, since the display may merge several moves into one event: with
        // A, B and C waiting, an event for B leaves only C.
        native->ownMoves.erase(native->ownMoves.begin(), own + 1);
        return;
    }
    system_->NativeMoved(window, clientOrigin);
}

void SdlWindowBackend::OnWindowEvent(const SDL_WindowEvent& event) {
    const WindowHandle window = HandleOf(event.windowID);
    if (!window) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus also decides the front window, so the screen queries follow the user to
            // another monitor.
            front_ = window.id;
            system_->NativeActivate(window, true);
            // The window's input context becomes the active one, with every
            // part of the input method's own interface allowed.
            system_->PostMessage(window, WM_IME_SETCONTEXT, 1, kImeShowAllUi);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: system_->NativeActivate(window, false); break;
        case SDL_WINDOWEVENT_MINIMIZED: system_->NativeMinimize(window, true); break;
        case SDL_WINDOWEVENT_RESTORED: system_->NativeMinimize(window, false); break;
        case SDL_WINDOWEVENT_MOVED: OnMoved(window, Point{event.data1, event.data2}); break;
        case SDL_WINDOWEVENT_EXPOSED: system_->PostMessage(window, WM_PAINT, 0, 0); break;
        // Nothing is destroyed here: the system is told of the request, and the native window
        // lives until DestroyNativeWindow.
        case SDL_WINDOWEVENT_CLOSE: system_->NativeClose(window); break;
        default: break;
    }
}

void SdlWindowBackend::PumpEvents() {
    // SDL's events belong to the thread that started its video.
    if (!system_ || std::this_thread::get_id() != thread_) return;
    // Drains the queue in the order SDL gives it, which the handlers depend on: a key comes before
    // its text, and a press time before its press.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: OnKey(event.key); break;
            case SDL_TEXTINPUT: OnTextInput(event.text); break;
            case SDL_TEXTEDITING:
                OnTextEditing(event.edit.windowID, event.edit.text, event.edit.start, event.edit.length);
                break;
            case SDL_TEXTEDITING_EXT:
                OnTextEditing(event.editExt.windowID, event.editExt.text, event.editExt.start, event.editExt.length);
                // The extended event's text is allocated by SDL and belongs to the receiver, while
                // the plain event above holds its text inside itself.
                SDL_free(event.editExt.text);
                break;
            case SDL_MOUSEMOTION: OnMouseMotion(event.motion); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                OnMouseButton(event.button);
                // The time belongs to one press only. Left in place, it would also date a later
                // press that comes without a time of its own, instead of letting that one fall
                // back to SDL's clock.
                if (event.type == SDL_MOUSEBUTTONDOWN) pressTime_.reset();
                break;
            case SDL_MOUSEWHEEL:
                OnMouseWheel(event.wheel);
                pressTime_.reset();  // the X server's wheel is a press too
                break;
            case SDL_SYSWMEVENT: pressTime_ = X11ButtonPressTime(event.syswm.msg); break;
            case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
            case SDL_KEYMAPCHANGED:
                // Another keyboard layout: the input language changed.
                if (const WindowHandle front{front_}; system_->IsWindow(front)) {
                    // Only the front window is told, and only if it still exists; front_ is 0
                    // until a window has come to the front.
                    system_->PostMessage(front, WM_INPUTLANGCHANGE, 0, 0);
                }
                break;
            default: break;
        }
    }
}

}  // namespace platform
