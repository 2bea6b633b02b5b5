#pragma once
// Windows, message queues, timers and accelerators of the process, with the
// semantics the client's message loop and window procedure were written for.
//
// Every thread has its own queue. A window belongs to the thread that created
// it; messages posted to it land in that thread's queue and are read there
// with PeekMessage. Window procedures are called without any lock held, so
// they may call back into the system freely.
//
// A system with a window directory publishes its windows there, so that a
// second process can find them (FindWindow, EnumWindows, EnumChildWindows)
// and ask for one to be restored and brought to the front
// (RequestRestoreAndForeground). Those requests are served from PeekMessage
// on the thread that owns the window, without blocking.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/window/accelerator.h"
#include "platform/window/geometry.h"
#include "platform/window/ime_state.h"
#include "platform/window/messages.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_directory.h"

namespace platform {

using WindowProc = std::function<LResult(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)>;

struct WindowClass {
    std::u16string name;
    uint32_t style = 0;  // CS_ flags
    WindowProc proc;     // none: DefWindowProc
};

struct WindowSystemOptions {
    // Where windows are published for the running-client search; none keeps
    // them private and finds no other process.
    std::optional<std::filesystem::path> windowDirectory;
};

// A window published by some process (possibly this one) in the window directory.
class RemoteWindow {
public:
    RemoteWindow(std::shared_ptr<const WindowDirectory::Entry> owner, size_t index)
        : owner_(std::move(owner)), index_(index) {}

    uint32_t Id() const { return Window().id; }
    uint32_t ParentId() const { return Window().parent; }
    bool IsTopLevel() const { return Window().parent == 0; }
    const std::u16string& ClassName() const { return Window().className; }
    const std::u16string& Caption() const { return Window().caption; }
    int32_t ProcessId() const { return owner_->list.pid; }
    const WindowDirectory::Entry& Owner() const { return *owner_; }
    const std::shared_ptr<const WindowDirectory::Entry>& OwnerPtr() const { return owner_; }

private:
    const PublishedWindow& Window() const { return owner_->list.windows[index_]; }

    std::shared_ptr<const WindowDirectory::Entry> owner_;
    size_t index_;
};

class WindowSystem {
public:
    explicit WindowSystem(std::unique_ptr<WindowBackend> backend, WindowSystemOptions options = {});
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    WindowBackend& Backend() { return *backend_; }

    // Classes and windows.
    bool RegisterClass(const WindowClass& windowClass);
    // rect: the window rectangle, in screen coordinates for a top-level window
    // and in the parent's client coordinates for a child. Sends WM_CREATE; a
    // result of -1 destroys the window again. Null when the class is unknown,
    // the parent invalid or the backend refuses.
    WindowHandle CreateWindowEx(uint32_t exStyle, std::u16string_view className, std::u16string_view caption,
                                uint32_t style, Rect rect, WindowHandle parent = {}, bool hasMenu = false);
    // Sends WM_DESTROY to the window, then to its children, and removes them
    // with their timers. Only the owning thread may destroy a window.
    bool DestroyWindow(WindowHandle window);
    bool IsWindow(WindowHandle window) const;
    WindowHandle GetParent(WindowHandle window) const;
    std::u16string GetWindowText(WindowHandle window) const;
    bool SetWindowText(WindowHandle window, std::u16string_view text);
    std::u16string GetClassName(WindowHandle window) const;
    uint32_t GetWindowStyle(WindowHandle window) const;
    bool SetWindowStyle(WindowHandle window, uint32_t style);

    // Showing, minimising and activation. ShowWindow returns whether the
    // window was visible before; minimising sends WM_SIZE with SIZE_MINIMIZED
    // (and WM_ACTIVATE with WA_INACTIVE when it was in front), restoring sends
    // WM_SIZE with SIZE_RESTORED; showing a top-level window brings it forward.
    bool ShowWindow(WindowHandle window, int command);
    bool IsIconic(WindowHandle window) const;
    bool IsZoomed(WindowHandle window) const;
    bool IsWindowVisible(WindowHandle window) const;
    // Sends WM_ACTIVATE to the window that loses and the one that gains the front.
    bool SetForegroundWindow(WindowHandle window);
    WindowHandle GetForegroundWindow() const;
    // Un-minimises every minimised ancestor (nearest first), then the window,
    // and brings the window to the front.
    bool RestoreAndBringToFront(WindowHandle window);

    // Geometry. A minimised top-level window has an empty client rectangle and
    // sits at kMinimizedPosition.
    bool GetWindowRect(WindowHandle window, Rect& rect) const;
    bool GetClientRect(WindowHandle window, Rect& rect) const;
    // x, y, cx, cy as the window rectangle; sends WM_MOVE and WM_SIZE when they change.
    bool SetWindowPos(WindowHandle window, ZOrder order, int32_t x, int32_t y, int32_t cx, int32_t cy,
                      uint32_t flags);
    bool IsTopMost(WindowHandle window) const;
    bool ScreenToClient(WindowHandle window, Point& point) const;
    bool ClientToScreen(WindowHandle window, Point& point) const;
    Rect ScreenRect() const { return backend_->ScreenRect(); }
    Rect WorkArea() const { return backend_->WorkArea(); }

    // The Close item of the window's system menu (and its title-bar button).
    bool EnableCloseMenuItem(WindowHandle window, bool enabled);
    bool IsCloseMenuItemGrayed(WindowHandle window) const;
    // Clips the window to a rectangle in window coordinates; none removes the clip.
    bool SetWindowRegion(WindowHandle window, std::optional<Rect> region);
    std::optional<Rect> GetWindowRegion(WindowHandle window) const;

    // Messages. PeekMessage reads the calling thread's queue: posted messages
    // in order, then WM_QUIT once PostQuitMessage was called, then WM_TIMER of
    // due timers. filter and the message range (0, 0 for all) narrow it.
    bool PeekMessage(Message& msg, WindowHandle filter, uint32_t first, uint32_t last, uint32_t removeFlags);
    // Null window: a message for the calling thread itself. False for a
    // destroyed window.
    bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    void PostQuitMessage(int exitCode);
    // Calls the window procedure at once; 0 for an invalid window.
    LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    LResult DispatchMessage(const Message& msg);
    // Key-down messages that type a character put WM_CHAR (WM_SYSCHAR for
    // system keys) next in the queue.
    bool TranslateMessage(const Message& msg);
    // A matching key message becomes WM_COMMAND (low word the command, high
    // word 1) sent to the window; true when it was translated.
    bool TranslateAccelerator(WindowHandle window, const AcceleratorTable& table, const Message& msg);
    LResult DefWindowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

    // Timers: WM_TIMER with the id every elapse milliseconds of the platform
    // clock (at least 10); setting an existing id restarts it.
    bool SetTimer(WindowHandle window, uintptr_t id, uint32_t elapseMs);
    bool KillTimer(WindowHandle window, uintptr_t id);

    // Key state as of the last key message read from a queue: negative while
    // down, bit 0 the toggle state.
    int16_t GetKeyState(uint32_t vk) const;
    Point GetCursorPos() const { return backend_->CursorPos(); }
    void SetCursorPos(Point screen) { backend_->SetCursorPos(screen); }
    // The system cursor over the client's windows (hidden while the device
    // draws its own).
    void ShowSystemCursor(bool visible) { backend_->ShowSystemCursor(visible); }
    void SetCursorShape(SystemCursor shape) { backend_->SetCursorShape(shape); }
    bool SetCursorImage(const CursorImage& image) { return backend_->SetCursorImage(image); }
    // Keeps the cursor inside a screen rectangle; none frees it.
    void ClipCursor(std::optional<Rect> screen) { backend_->ClipCursor(screen); }
    // Mouse capture: mouse messages go to the window even outside it until
    // released. SetCapture returns the window that held it before.
    WindowHandle SetCapture(WindowHandle window);
    void ReleaseCapture();
    WindowHandle GetCapture() const;

    // Clipboard text (CF_UNICODETEXT); none when the clipboard holds no text.
    bool SetClipboardText(std::u16string_view text) { return backend_->SetClipboardText(text); }
    std::optional<std::u16string> GetClipboardText() { return backend_->ClipboardText(); }
    // A left-button release as if the user let the button go: WM_LBUTTONUP
    // at the cursor is posted to the foreground window.
    void SynthesizeLeftButtonUp();

    // Screen display mode: a size switches the screen to that mode for full
    // screen, none restores the desktop's own mode.
    bool ChangeDisplaySettings(std::optional<Size> size);
    std::optional<Size> GetDisplaySettings() const;
    std::vector<ScreenMode> EnumDisplayModes() const { return backend_->DisplayModes(); }
    ScreenMode DesktopDisplayMode() const { return backend_->DesktopDisplayMode(); }

    // The open status of a window's input-method context; a new context is closed.
    bool ImmSetOpenStatus(WindowHandle window, bool open);
    bool ImmGetOpenStatus(WindowHandle window) const;
    // The conversion mode (IME_CMODE_ bits) and sentence mode (IME_SMODE_)
    // the client asks of a window's input method. Kept with the context; the
    // input methods behind SDL choose their own modes, so no backend applies them.
    bool ImmSetConversionStatus(WindowHandle window, uint32_t conversion, uint32_t sentence);
    struct ImeConversionStatus {
        uint32_t conversion = 0;
        uint32_t sentence = 0;
    };
    ImeConversionStatus ImmGetConversionStatus(WindowHandle window) const;
    // The context's composition and candidate list as of the last
    // WM_IME_COMPOSITION and WM_IME_NOTIFY read from the queue.
    ImeComposition ImmGetComposition(WindowHandle window) const;
    ImeCandidateList ImmGetCandidateList(WindowHandle window) const;
    // Places the input method's own composition and candidate windows at a
    // client point (CFS_POINT, CFS_CANDIDATEPOS); lineHeight keeps them below
    // the line typed on.
    bool ImmSetCompositionWindow(WindowHandle window, Point client, int32_t lineHeight = 16);

    // What a display backend reports from PumpEvents.
    // Posts WM_IME_COMPOSITION with the GCS_ flags of what changed; the
    // context takes the state over when the message is read.
    void PostImeComposition(WindowHandle window, uint32_t changed, ImeComposition state);
    // Posts WM_IME_NOTIFY (IMN_OPENCANDIDATE, IMN_CHANGECANDIDATE or
    // IMN_CLOSECANDIDATE, lParam 1) carrying the list in the same way.
    void PostImeCandidates(WindowHandle window, uint32_t notify, ImeCandidateList list);
    // Typed text: WM_CHAR (WM_SYSCHAR when typed with Alt) for each UTF-16
    // unit, so a surrogate pair arrives as two messages; keyFlags is the
    // lParam of the key that typed it.
    void PostTypedText(WindowHandle window, std::u16string_view text, uint32_t keyFlags, bool withAlt);
    // The user gave the window the focus or took it away: WM_ACTIVATEAPP and
    // WM_ACTIVATE are posted, in the order a window procedure expects them.
    void NativeActivate(WindowHandle window, bool active);
    // The user minimised or restored the window from outside.
    void NativeMinimize(WindowHandle window, bool minimized);
    // The user moved the window: its client area now starts at that screen point.
    void NativeMoved(WindowHandle window, Point clientOrigin);
    // The user asked to close the window (its close button, or the window
    // manager's close key): WM_SYSCOMMAND with SC_CLOSE is posted.
    void NativeClose(WindowHandle window);

    // Running-client search over the windows published by this user's
    // processes. FindWindow: a top-level window of that class.
    std::optional<RemoteWindow> FindWindow(std::u16string_view className);
    // Visits top-level windows until the visitor returns false.
    void EnumWindows(const std::function<bool(const RemoteWindow&)>& visit);
    // Visits every window below parent, at any depth, until the visitor returns false.
    void EnumChildWindows(const RemoteWindow& parent, const std::function<bool(const RemoteWindow&)>& visit);
    // Asks the owning process to restore the window and bring it to the front.
    bool RequestRestoreAndForeground(const RemoteWindow& window);

private:
    struct WindowData;
    struct ThreadQueue;
    struct Timer;

    WindowData* Find(WindowHandle window);
    const WindowData* Find(WindowHandle window) const;
    // read(window data) under the lock, or fallback for an invalid window.
    template <typename T, typename Read>
    T ReadWindow(WindowHandle window, T fallback, Read read) const;
    // change(window data) under the lock, then the backend learns the new
    // state; false for an invalid window.
    template <typename Change>
    bool ChangeWindow(WindowHandle window, Change change);
    ThreadQueue& QueueOf(std::thread::id thread);
    Rect ScreenWindowRectLocked(const WindowData& data) const;
    Rect ScreenClientRectLocked(const WindowData& data) const;
    NativeWindowState NativeStateLocked(const WindowData& data) const;
    void SyncNative(WindowHandle window);
    void CollectSubtreeLocked(WindowHandle root, std::vector<WindowHandle>& out) const;
    void Activate(WindowHandle window);
    void SendSizeMessage(WindowHandle window, uint32_t type);
    void NoteKeyMessage(const Message& msg);
    void TakeImeState(const Message& msg);
    ModifierState Modifiers() const;
    void Publish();
    void ServeActivationRequests();
    std::vector<std::shared_ptr<const WindowDirectory::Entry>> ReadDirectory();

    std::unique_ptr<WindowBackend> backend_;
    mutable std::mutex mutex_;
    std::map<std::u16string, WindowClass> classes_;
    std::map<uint32_t, std::unique_ptr<WindowData>> windows_;
    std::map<std::thread::id, std::unique_ptr<ThreadQueue>> queues_;
    std::vector<Timer> timers_;
    uint32_t nextWindowId_ = 1;
    WindowHandle foreground_;
    uint8_t keyState_[256] = {};  // bit 7 down, bit 0 toggled
    std::optional<Size> displayMode_;
    std::map<uint32_t, bool> imeOpen_;
    std::map<uint32_t, ImeConversionStatus> imeConversion_;
    struct ImeContext {
        ImeComposition composition;
        ImeCandidateList candidates;
    };
    struct PendingImeState {
        uint32_t window = 0;
        bool isCandidates = false;
        ImeComposition composition;
        ImeCandidateList candidates;
    };
    std::map<uint32_t, ImeContext> imeContexts_;
    std::map<uint32_t, PendingImeState> pendingIme_;  // by Message::imeState
    uint32_t nextImeState_ = 1;
    WindowHandle capture_;

    std::mutex directoryMutex_;
    std::unique_ptr<WindowDirectory> directory_;
};

// The window system in use; a headless one publishing in
// WindowDirectory::DefaultRoot() unless another was installed.
WindowSystem& GetWindowSystem();
// Installs a window system (nullptr restores the default). The caller keeps
// ownership and must keep it alive while installed.
void SetWindowSystem(WindowSystem* system);

class ScopedWindowSystem {
public:
    explicit ScopedWindowSystem(WindowSystem& system) { SetWindowSystem(&system); }
    ~ScopedWindowSystem() { SetWindowSystem(nullptr); }
    ScopedWindowSystem(const ScopedWindowSystem&) = delete;
    ScopedWindowSystem& operator=(const ScopedWindowSystem&) = delete;
};

}  // namespace platform
