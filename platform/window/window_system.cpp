/*
 * Keeps a process's windows, message queues, timers and input state, and drives a native backend
 * from them. Requests change the state under mutex_, hand the backend a snapshot, then call window
 * procedures with the lock released, so that a procedure can call back in. Backend events are
 * mostly posted to the queue of the window's thread, where PeekMessage picks them up, along with
 * quit and timer messages it makes on demand. Helpers ending in Locked, and Find and QueueOf, need
 * mutex_ held by the caller. The window directory has its own directoryMutex_, and the two locks
 * are not held together.
 */
#include "platform/window/window_system.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_frame.h"

namespace platform {
namespace {

// Carries an activation request from another process to the thread that owns
// the window; PeekMessage acts on it and never hands it out.
constexpr uint32_t kActivationRequestMessage = 0x03F0;
// Without a lower limit a timer of 0 ms would be due at every PeekMessage call.
constexpr uint32_t kMinimumTimerMs = 10;
constexpr uint32_t kMaximumTimerMs = 0x7FFFFFFF;

// A range of 0 to 0 stands for no filter, as in the Win32 message calls.
bool InRange(uint32_t message, uint32_t first, uint32_t last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace

// The attributes in the base are what the backend gets to see; the fields added here stay inside
// the window system. The thread is the one that created the window: its queue receives the
// window's messages, and DestroyWindow works from that thread alone.
struct WindowSystem::WindowData : WindowAttributes {
    bool hasMenu = false;
    Rect rect;        // screen for top-level windows, parent client coordinates for children
    Rect normalRect;  // rect before maximising
    bool destroying = false;
    WindowProc proc;
    std::thread::id thread;
};

// Quit is a flag beside the queue rather than a queued message, so that PeekMessage can hold it
// back until no matching posted message is left.
struct WindowSystem::ThreadQueue {
    std::deque<Message> posted;
    bool quitPosted = false;
    int quitCode = 0;
};

// No WM_TIMER is ever queued for a timer: PeekMessage compares the clock with last, so a timer
// that was missed several times yields one message, not a backlog.
struct WindowSystem::Timer {
    WindowHandle window;
    std::thread::id thread;
    uintptr_t id = 0;
    uint32_t elapse = 0;
    uint32_t last = 0;
};

WindowSystem::WindowSystem(std::unique_ptr<WindowBackend> backend, WindowSystemOptions options)
    : backend_(std::move(backend)) {
    backend_->Attach(this);
    if (options.windowDirectory) {
        std::string error;
        directory_ = WindowDirectory::Open(*options.windowDirectory, &error);
        // A directory that can't be opened is reported but not fatal; the window system then runs
        // without publishing, and searches find nothing.
        if (!directory_) std::fprintf(stderr, "window directory: %s\n", error.c_str());
    }
}

WindowSystem::~WindowSystem() {
    // Detach first, so that the backend no longer holds a pointer to this object while its members
    // go away.
    backend_->Attach(nullptr);
    std::lock_guard lock(directoryMutex_);
    directory_.reset();
}

WindowSystem::WindowData* WindowSystem::Find(WindowHandle window) {
    auto it = windows_.find(window.id);
    return it == windows_.end() ? nullptr : it->second.get();
}

const WindowSystem::WindowData* WindowSystem::Find(WindowHandle window) const {
    auto it = windows_.find(window.id);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowSystem::ThreadQueue& WindowSystem::QueueOf(std::thread::id thread) {
    // The reference stays valid while other threads add their queues, because the map holds
    // pointers to separately allocated queues.
    auto& queue = queues_[thread];
    if (!queue) queue = std::make_unique<ThreadQueue>();
    return *queue;
}

template <typename T, typename Read>
T WindowSystem::ReadWindow(WindowHandle window, T fallback, Read read) const {
    // The callback runs with mutex_ held, so it may use the Locked helpers but must not call
    // public methods that take the lock again. An unknown window yields the fallback.
    std::lock_guard lock(mutex_);
    const WindowData* data = Find(window);
    return data ? read(*data) : fallback;
}

template <typename Change>
bool WindowSystem::ChangeWindow(WindowHandle window, Change change) {
    std::lock_guard lock(mutex_);
    WindowData* data = Find(window);
    if (!data) return false;
    change(*data);
    // The snapshot is built and passed on under the same lock as the change, so the backend gets
    // updates in the order they were made.
    backend_->UpdateNativeWindow(NativeStateLocked(*data));
    return true;
}

// ---- classes and windows ----

bool WindowSystem::RegisterClass(const WindowClass& windowClass) {
    if (windowClass.name.empty()) return false;
    std::lock_guard lock(mutex_);
    // A name that is already registered keeps its first definition, and the call returns false.
    return classes_.emplace(windowClass.name, windowClass).second;
}

WindowHandle WindowSystem::CreateWindowEx(uint32_t exStyle, std::u16string_view className,
                                          std::u16string_view caption, uint32_t style, Rect rect,
                                          WindowHandle parent, bool hasMenu) {
    WindowHandle handle;
    {
        std::lock_guard lock(mutex_);
        auto cls = classes_.find(std::u16string(className));
        if (cls == classes_.end()) return {};
        if (parent && !Find(parent)) return {};
        auto data = std::make_unique<WindowData>();
        // The id is used up even when the backend then refuses the window, so a failed creation
        // does not lead to a handle being given out twice.
        handle = WindowHandle{nextWindowId_++};
        data->handle = handle;
        data->parent = parent;
        data->className = cls->first;
        data->classStyle = cls->second.style;
        data->caption = caption;
        data->style = style;
        data->exStyle = exStyle;
        data->hasMenu = hasMenu;
        data->rect = rect;
        data->normalRect = rect;
        // From here on visibility and the minimised state live in their own flags; GetWindowStyle
        // puts them back into the style bits.
        data->visible = (style & WS_VISIBLE) != 0;
        data->minimized = (style & WS_MINIMIZE) != 0;
        // The procedure is copied from the class, so SendMessage needs no class lookup.
        data->proc = cls->second.proc;
        data->thread = std::this_thread::get_id();
        const NativeWindowState native = NativeStateLocked(*data);
        // The window enters the map only after the backend accepted it, so a refusal leaves
        // nothing to undo.
        if (!backend_->CreateNativeWindow(native)) return {};
        windows_.emplace(handle.id, std::move(data));
    }
    // The window is already registered and the lock released, so the WM_CREATE handler can use its
    // handle, for example to create children. An answer of -1 vetoes the creation and takes the
    // window down through the normal path, WM_DESTROY included.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return {};
    }
    Publish();
    return handle;
}

// Lists a window before its descendants by scanning all windows once per member of the subtree.
// The caller holds mutex_.
void WindowSystem::CollectSubtreeLocked(WindowHandle root, std::vector<WindowHandle>& out) const {
    out.push_back(root);
    for (const auto& [id, data] : windows_) {
        if (data->parent == root) CollectSubtreeLocked(data->handle, out);
    }
}

// Works in three phases: mark the subtree under the lock, send WM_DESTROY with the lock released,
// then erase everything under the lock. The windows still exist while their handlers run, so a
// handler can read its text or rectangle. Messages already queued for them stay in the queue, and
// dispatching one later finds no window and returns 0.
bool WindowSystem::DestroyWindow(WindowHandle window) {
    std::vector<WindowHandle> subtree;
    {
        std::lock_guard lock(mutex_);
        WindowData* data = Find(window);
        // The destroying flag makes a nested call from a WM_DESTROY handler return false instead
        // of tearing the same windows down twice.
        if (!data || data->destroying || data->thread != std::this_thread::get_id()) return false;
        CollectSubtreeLocked(window, subtree);
        for (WindowHandle h : subtree) Find(h)->destroying = true;
        // Cleared before the handlers run, so GetForegroundWindow does not name a window on its
        // way out; no WM_ACTIVATE is sent for it.
        if (std::find(subtree.begin(), subtree.end(), foreground_) != subtree.end()) foreground_ = {};
    }
    for (WindowHandle h : subtree) SendMessage(h, WM_DESTROY, 0, 0);
    {
        std::lock_guard lock(mutex_);
        for (WindowHandle h : subtree) {
            windows_.erase(h.id);
            backend_->DestroyNativeWindow(h);
        }
        // Timers and input method state are keyed by window and would otherwise outlive it.
        std::erase_if(timers_, [&](const Timer& t) {
            return std::find(subtree.begin(), subtree.end(), t.window) != subtree.end();
        });
        for (WindowHandle h : subtree) {
            imeOpen_.erase(h.id);
            imeConversion_.erase(h.id);
            imeContexts_.erase(h.id);
            // Dropping states not yet delivered also keeps TakeImeState from creating a context
            // for a window that is gone.
            std::erase_if(pendingIme_, [&](const auto& entry) { return entry.second.window == h.id; });
            if (capture_ == h) {
                capture_ = {};
                backend_->CaptureMouse(h, false);
            }
        }
    }
    Publish();
    return true;
}

bool WindowSystem::IsWindow(WindowHandle window) const {
    return ReadWindow(window, false, [](const WindowData&) { return true; });
}

WindowHandle WindowSystem::GetParent(WindowHandle window) const {
    return ReadWindow(window, WindowHandle{}, [](const WindowData& d) { return d.parent; });
}

std::u16string WindowSystem::GetWindowText(WindowHandle window) const {
    return ReadWindow(window, std::u16string(), [](const WindowData& d) { return d.caption; });
}

bool WindowSystem::SetWindowText(WindowHandle window, std::u16string_view text) {
    if (!ChangeWindow(window, [&](WindowData& d) { d.caption = text; })) return false;
    // The caption is part of the published list, so other processes need a fresh copy. Publish
    // takes mutex_ itself and so must follow ChangeWindow, not run inside it.
    Publish();
    return true;
}

std::u16string WindowSystem::GetClassName(WindowHandle window) const {
    return ReadWindow(window, std::u16string(), [](const WindowData& d) { return d.className; });
}

uint32_t WindowSystem::GetWindowStyle(WindowHandle window) const {
    return ReadWindow(window, uint32_t{0}, [](const WindowData& d) {
        // ShowWindow changes the flags and leaves the stored style alone, so the two bits are
        // rebuilt here. A window created with WS_VISIBLE and then hidden reports a style without
        // it.
        return (d.style & ~(WS_VISIBLE | WS_MINIMIZE)) | (d.visible ? WS_VISIBLE : 0) |
               (d.minimized ? WS_MINIMIZE : 0);
    });
}

bool WindowSystem::SetWindowStyle(WindowHandle window, uint32_t style) {
    return ChangeWindow(window, [&](WindowData& d) {
        d.style = style;
        // Visibility follows the new style, whereas WS_MINIMIZE in it does not change the
        // minimised state.
        d.visible = (style & WS_VISIBLE) != 0;
    });
}

// ---- geometry ----

Rect WindowSystem::ScreenWindowRectLocked(const WindowData& data) const {
    // A minimised top-level window reports the parking place while data.rect keeps the real
    // position for the restore. A minimised child keeps its usual rectangle.
    if (data.minimized && !data.parent) {
        return Rect{kMinimizedPosition, kMinimizedPosition, kMinimizedPosition + kMinimizedWidth,
                    kMinimizedPosition + kMinimizedHeight};
    }
    Rect rect = data.rect;
    if (const WindowData* parent = Find(data.parent)) {
        // This function and ScreenClientRectLocked call each other up the parent chain. With a
        // parent at (100, 100) that has a sizing frame and a caption, its client area starts at
        // (104, 127), so a child at (10, 10) lands at (114, 137).
        const Rect parentClient = ScreenClientRectLocked(*parent);
        rect.Offset(parentClient.left, parentClient.top);
    }
    return rect;
}

Rect WindowSystem::ScreenClientRectLocked(const WindowData& data) const {
    const Rect outer = ScreenWindowRectLocked(data);
    // The client area of a parked window is empty, so GetClientRect gives 0 by 0.
    if (data.minimized && !data.parent) return Rect{outer.left, outer.top, outer.left, outer.top};
    const FrameInsets insets = FrameInsetsFor(data.style, data.hasMenu, data.exStyle);
    Rect client{outer.left + insets.left, outer.top + insets.top, outer.right - insets.right,
                outer.bottom - insets.bottom};
    // A window smaller than its frame would get a negative size. At width 5 with 4 on each side,
    // left is 4 and right 1, so right is raised to 4 and the width becomes 0.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

NativeWindowState WindowSystem::NativeStateLocked(const WindowData& data) const {
    NativeWindowState state;
    // Copies the whole attribute base at once, so a field added to WindowAttributes reaches the
    // backend without a change here.
    static_cast<WindowAttributes&>(state) = data;
    state.windowRect = ScreenWindowRectLocked(data);
    state.clientRect = ScreenClientRectLocked(data);
    return state;
}

void WindowSystem::SyncNative(WindowHandle window) {
    // An empty change still makes ChangeWindow send the current state to the backend.
    ChangeWindow(window, [](WindowData&) {});
}

bool WindowSystem::GetWindowRect(WindowHandle window, Rect& rect) const {
    return ReadWindow(window, false, [&](const WindowData& d) {
        rect = ScreenWindowRectLocked(d);
        return true;
    });
}

bool WindowSystem::GetClientRect(WindowHandle window, Rect& rect) const {
    return ReadWindow(window, false, [&](const WindowData& d) {
        const Rect client = ScreenClientRectLocked(d);
        // Client rectangles start at (0, 0) by definition; the position on screen comes from
        // ClientToScreen.
        rect = Rect{0, 0, client.Width(), client.Height()};
        return true;
    });
}

bool WindowSystem::ScreenToClient(WindowHandle window, Point& point) const {
    return ReadWindow(window, false, [&](const WindowData& d) {
        const Rect client = ScreenClientRectLocked(d);
        point = Point{point.x - client.left, point.y - client.top};
        return true;
    });
}

bool WindowSystem::ClientToScreen(WindowHandle window, Point& point) const {
    return ReadWindow(window, false, [&](const WindowData& d) {
        const Rect client = ScreenClientRectLocked(d);
        point = Point{point.x + client.left, point.y + client.top};
        return true;
    });
}

// Changes the stored rectangle under the lock, then tells the backend, then the window. For a
// child, x and y are relative to the parent's client area. Moving and resizing are noted
// separately, so WM_MOVE and WM_SIZE are sent only for what really changed.
bool WindowSystem::SetWindowPos(WindowHandle window, ZOrder order, int32_t x, int32_t y, int32_t cx, int32_t cy,
                                uint32_t flags) {
    bool moved = false;
    bool sized = false;
    bool activate = false;
    {
        std::lock_guard lock(mutex_);
        WindowData* data = Find(window);
        if (!data) return false;
        Rect& rect = data->rect;
        if (!(flags & SWP_NOMOVE) && (rect.left != x || rect.top != y)) {
            // Offset moves both corners and so keeps the size, which matters when SWP_NOSIZE is
            // set.
            rect.Offset(x - rect.left, y - rect.top);
            moved = true;
        }
        if (!(flags & SWP_NOSIZE) && (rect.Width() != cx || rect.Height() != cy)) {
            // Negative sizes become 0, which keeps right and bottom from falling below left and
            // top.
            rect.right = rect.left + std::max(cx, 0);
            rect.bottom = rect.top + std::max(cy, 0);
            sized = true;
        }
        if (!(flags & SWP_NOZORDER)) {
            // Just these two orders have an effect here; other values leave the topmost flag as it
            // is.
            if (order == ZOrder::kTopMost) data->topMost = true;
            if (order == ZOrder::kNoTopMost) data->topMost = false;
        }
        if (flags & SWP_SHOWWINDOW) data->visible = true;
        if (flags & SWP_HIDEWINDOW) data->visible = false;
        // Activation does not depend on a move or resize: a visible top-level window comes to the
        // front unless SWP_NOACTIVATE is given.
        activate = !(flags & SWP_NOACTIVATE) && data->visible && !data->parent;
    }
    SyncNative(window);
    if (moved) {
        // WM_MOVE carries the client area's origin, not the window's, on screen for a top-level
        // window and in the parent's client coordinates for a child.
        Point origin;
        ClientToScreen(window, origin);
        if (WindowHandle parent = GetParent(window)) ScreenToClient(parent, origin);
        SendMessage(window, WM_MOVE, 0, MakeLParam(origin.x, origin.y));
    }
    if (sized) SendSizeMessage(window, SIZE_RESTORED);
    if (activate) SetForegroundWindow(window);
    return true;
}

bool WindowSystem::IsTopMost(WindowHandle window) const {
    return ReadWindow(window, false, [](const WindowData& d) { return d.topMost; });
}

bool WindowSystem::EnableCloseMenuItem(WindowHandle window, bool enabled) {
    return ChangeWindow(window, [&](WindowData& d) { d.closeGrayed = !enabled; });
}

bool WindowSystem::IsCloseMenuItemGrayed(WindowHandle window) const {
    return ReadWindow(window, false, [](const WindowData& d) { return d.closeGrayed; });
}

bool WindowSystem::SetWindowRegion(WindowHandle window, std::optional<Rect> region) {
    return ChangeWindow(window, [&](WindowData& d) { d.region = region; });
}

std::optional<Rect> WindowSystem::GetWindowRegion(WindowHandle window) const {
    return ReadWindow(window, std::optional<Rect>(), [](const WindowData& d) { return d.region; });
}

// ---- showing and activation ----

void WindowSystem::SendSizeMessage(WindowHandle window, uint32_t type) {
    Rect client;
    if (!GetClientRect(window, client)) return;
    SendMessage(window, WM_SIZE, type, MakeLParam(client.Width(), client.Height()));
}

// Returns whether the window was visible before, not whether the call worked, so false also comes
// back for an unknown window. The switch settles the new state under the lock and records which
// messages are due; these go out afterwards, once the backend is up to date.
bool WindowSystem::ShowWindow(WindowHandle window, int command) {
    enum class Change { kNone, kMinimized, kMaximized, kRestored };
    Change change = Change::kNone;
    bool wasVisible = false;
    bool activate = false;
    bool deactivate = false;
    {
        std::lock_guard lock(mutex_);
        WindowData* data = Find(window);
        if (!data) return false;
        wasVisible = data->visible;
        const bool topLevel = !data->parent;
        switch (command) {
            case SW_HIDE:
                data->visible = false;
                deactivate = foreground_ == window;
                break;
            case SW_MINIMIZE:
            case SW_SHOWMINIMIZED:
            case SW_SHOWMINNOACTIVE:
                data->visible = true;
                // A window that is already minimised gets no second WM_SIZE.
                if (!data->minimized) change = Change::kMinimized;
                data->minimized = true;
                deactivate = foreground_ == window;
                break;
            case SW_SHOWMAXIMIZED:
                data->visible = true;
                data->minimized = false;
                if (!data->maximized) {
                    // Saved only on the way into the maximised state; a repeated call would
                    // otherwise overwrite the normal rectangle with the work area, and restoring
                    // would have no effect.
                    data->normalRect = data->rect;
                    data->rect = topLevel ? backend_->WorkArea() : data->rect;
                    data->maximized = true;
                    change = Change::kMaximized;
                }
                activate = topLevel;
                break;
            case SW_RESTORE:
            case SW_SHOWNORMAL:
            case SW_SHOWDEFAULT:
            case SW_SHOWNOACTIVATE:
                data->visible = true;
                if (data->minimized) {
                    data->minimized = false;
                    // A window minimised while maximised goes back to maximised, and it takes a
                    // second restore to reach the normal rectangle.
                    change = data->maximized ? Change::kMaximized : Change::kRestored;
                } else if (data->maximized) {
                    data->maximized = false;
                    data->rect = data->normalRect;
                    change = Change::kRestored;
                }
                activate = topLevel && command != SW_SHOWNOACTIVATE;
                break;
            case SW_SHOW:
                data->visible = true;
                activate = topLevel;
                break;
            case SW_SHOWNA:
                data->visible = true;
                break;
            default:
                // An unknown command leaves before the backend or the window hears anything.
                return wasVisible;
        }
        if (deactivate) foreground_ = {};
    }
    SyncNative(window);
    if (change == Change::kMinimized) SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
    if (change == Change::kMaximized) SendSizeMessage(window, SIZE_MAXIMIZED);
    if (change == Change::kRestored) SendSizeMessage(window, SIZE_RESTORED);
    if (deactivate) {
        // The second argument tells the window whether it lost activation by being minimised,
        // which is read after the state change above.
        SendMessage(window, WM_ACTIVATE, MakeWParam(WA_INACTIVE, IsIconic(window) ? 1 : 0), 0);
    }
    if (activate) SetForegroundWindow(window);
    return wasVisible;
}

bool WindowSystem::IsIconic(WindowHandle window) const {
    return ReadWindow(window, false, [](const WindowData& d) { return d.minimized; });
}

bool WindowSystem::IsZoomed(WindowHandle window) const {
    // A window minimised from the maximised state keeps its maximised flag, so the minimised one
    // has to be ruled out.
    return ReadWindow(window, false, [](const WindowData& d) { return d.maximized && !d.minimized; });
}

bool WindowSystem::IsWindowVisible(WindowHandle window) const {
    return ReadWindow(window, false, [](const WindowData& d) { return d.visible; });
}

// Records the new foreground window before sending anything, so both handlers already see it in
// GetForegroundWindow. The old window hears of its deactivation before the new one hears of its
// activation.
bool WindowSystem::SetForegroundWindow(WindowHandle window) {
    WindowHandle previous;
    {
        std::lock_guard lock(mutex_);
        if (!Find(window)) return false;
        previous = foreground_;
        foreground_ = window;
        backend_->BringToFront(window);
    }
    // The backend is asked to raise the window even when it was in front already, but no messages
    // are repeated.
    if (previous == window) return true;
    if (previous) SendMessage(previous, WM_ACTIVATE, MakeWParam(WA_INACTIVE, IsIconic(previous) ? 1 : 0), 0);
    SendMessage(window, WM_ACTIVATE, MakeWParam(WA_ACTIVE, IsIconic(window) ? 1 : 0), 0);
    return true;
}

WindowHandle WindowSystem::GetForegroundWindow() const {
    std::lock_guard lock(mutex_);
    return foreground_;
}

bool WindowSystem::RestoreAndBringToFront(WindowHandle window) {
    if (!IsWindow(window)) return false;
    // A window can't come into view inside a minimised ancestor, so the whole parent chain is
    // restored first.
    for (WindowHandle ancestor = GetParent(window); ancestor; ancestor = GetParent(ancestor)) {
        if (IsIconic(ancestor)) ShowWindow(ancestor, SW_RESTORE);
    }
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    return SetForegroundWindow(window);
}

// ---- messages ----

void WindowSystem::NoteKeyMessage(const Message& msg) {
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up) return;
    auto set = [&](uint32_t vk) {
        uint8_t& state = keyState_[vk & 0xFF];
        // Repeated WM_KEYDOWN messages of a held key don't toggle again. From 0x00 a press gives
        // 0x81, the release 0x01, the next press 0x80 and its release 0x00.
        if (down && !(state & 0x80)) state ^= 0x01;  // toggles on each press
        state = static_cast<uint8_t>(down ? (state | 0x80) : (state & ~0x80));
    };
    const uint32_t vk = msg.wParam & 0xFF;
    set(vk);
    // Left and right keys also update the common code, which is the one Modifiers looks at.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL);
    if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU);
}

void WindowSystem::SynthesizeLeftButtonUp() {
    const WindowHandle target = GetForegroundWindow();
    if (!target) return;
    Point point = GetCursorPos();
    ScreenToClient(target, point);
    // The message goes through the queue, so it arrives after the input already waiting there.
    PostMessage(target, WM_LBUTTONUP, 0, MakeLParam(point.x, point.y));
}

bool WindowSystem::ChangeDisplaySettings(std::optional<Size> size) {
    // The mode is recorded only once the backend has accepted it, so GetDisplaySettings does not
    // report a refused mode.
    if (!backend_->SetDisplayMode(size)) return false;
    std::lock_guard lock(mutex_);
    displayMode_ = size;
    return true;
}

std::optional<Size> WindowSystem::GetDisplaySettings() const {
    std::lock_guard lock(mutex_);
    return displayMode_;
}

bool WindowSystem::ImmSetOpenStatus(WindowHandle window, bool open) {
    // IsWindow takes mutex_ itself, so it comes before the lock.
    if (!IsWindow(window)) return false;
    std::lock_guard lock(mutex_);
    imeOpen_[window.id] = open;
    return true;
}

bool WindowSystem::ImmGetOpenStatus(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    auto it = imeOpen_.find(window.id);
    return it != imeOpen_.end() && it->second;
}

bool WindowSystem::ImmSetConversionStatus(WindowHandle window, uint32_t conversion, uint32_t sentence) {
    if (!IsWindow(window)) return false;
    std::lock_guard lock(mutex_);
    imeConversion_[window.id] = ImeConversionStatus{conversion, sentence};
    return true;
}

WindowSystem::ImeConversionStatus WindowSystem::ImmGetConversionStatus(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    auto it = imeConversion_.find(window.id);
    return it == imeConversion_.end() ? ImeConversionStatus{} : it->second;
}

ImeComposition WindowSystem::ImmGetComposition(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    auto it = imeContexts_.find(window.id);
    return it == imeContexts_.end() ? ImeComposition{} : it->second.composition;
}

bool WindowSystem::ImmSetCompositionWindow(WindowHandle window, Point client, int32_t lineHeight) {
    if (!IsWindow(window)) return false;
    // The text caret is passed as a rectangle one pixel wide and at least one high, so it is not
    // empty even for a line height of 0.
    backend_->SetImeWindowRect(window, Rect{client.x, client.y, client.x + 1, client.y + std::max(lineHeight, 1)});
    return true;
}

ImeCandidateList WindowSystem::ImmGetCandidateList(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    auto it = imeContexts_.find(window.id);
    return it == imeContexts_.end() ? ImeCandidateList{} : it->second.candidates;
}

// Called with the lock held by PeekMessage when it removes a message.
void WindowSystem::TakeImeState(const Message& msg) {
    // A message without attached input method state carries 0.
    if (msg.imeState == 0) return;
    auto it = pendingIme_.find(msg.imeState);
    // No entry is left when the window was destroyed in the meantime or the state was already
    // taken.
    if (it == pendingIme_.end()) return;
    ImeContext& context = imeContexts_[it->second.window];
    if (it->second.isCandidates) {
        context.candidates = std::move(it->second.candidates);
    } else {
        context.composition = std::move(it->second.composition);
    }
    pendingIme_.erase(it);
}

// The composition is stored under a serial number that travels in the message, and becomes current
// when PeekMessage removes that message. So with several compositions queued, a handler calling
// ImmGetComposition sees the one its message announced rather than the newest.
void WindowSystem::PostImeComposition(WindowHandle window, uint32_t changed, ImeComposition state) {
    std::lock_guard lock(mutex_);
    const WindowData* data = Find(window);
    if (!data) return;
    const uint32_t serial = nextImeState_++;
    pendingIme_[serial] = PendingImeState{window.id, false, std::move(state), {}};
    Message msg{window, WM_IME_COMPOSITION, 0, static_cast<LParam>(changed), TimeGetTime()};
    msg.imeState = serial;
    QueueOf(data->thread).posted.push_back(msg);
}

// Works like PostImeComposition, but marks the stored state as a candidate list, so taking it
// replaces the candidates and leaves the composition as it was.
void WindowSystem::PostImeCandidates(WindowHandle window, uint32_t notify, ImeCandidateList list) {
    std::lock_guard lock(mutex_);
    const WindowData* data = Find(window);
    if (!data) return;
    const uint32_t serial = nextImeState_++;
    pendingIme_[serial] = PendingImeState{window.id, true, {}, std::move(list)};
    Message msg{window, WM_IME_NOTIFY, notify, 1, TimeGetTime()};
    msg.imeState = serial;
    QueueOf(data->thread).posted.push_back(msg);
}

void WindowSystem::PostTypedText(WindowHandle window, std::u16string_view text, uint32_t keyFlags, bool withAlt) {
    const uint32_t message = withAlt ? WM_SYSCHAR : WM_CHAR;
    // One message per UTF-16 unit: a character beyond the basic plane arrives as two, so U+1F600
    // comes as 0xD83D and then 0xDE00.
    for (char16_t unit : text) PostMessage(window, message, unit, static_cast<LParam>(keyFlags));
}

// Takes over an activation change that already happened natively. It posts where
// SetForegroundWindow sends, so the window's own thread handles the messages when it next looks at
// its queue.
void WindowSystem::NativeActivate(WindowHandle window, bool active) {
    {
        std::lock_guard lock(mutex_);
        if (!Find(window)) return;
        // Nothing to do when the state already agrees. This also ignores a late deactivation of a
        // window that has since lost the foreground to another, which would otherwise clear the
        // new one.
        if (active == (foreground_ == window)) return;
        foreground_ = active ? window : WindowHandle{};
    }
    const uint32_t minimized = IsIconic(window) ? 1 : 0;
    if (active) {
        PostMessage(window, WM_ACTIVATEAPP, 1, 0);
        PostMessage(window, WM_ACTIVATE, MakeWParam(WA_ACTIVE, minimized), 0);
        PostMessage(window, WM_SETFOCUS, 0, 0);
    } else {
        PostMessage(window, WM_ACTIVATE, MakeWParam(WA_INACTIVE, minimized), 0);
        PostMessage(window, WM_ACTIVATEAPP, 0, 0);
        PostMessage(window, WM_KILLFOCUS, 0, 0);
    }
}

void WindowSystem::NativeMinimize(WindowHandle window, bool minimized) {
    // A report that matches the current state ends here, so a change made through ShowWindow is
    // not applied again when the backend reports it back.
    if (!IsWindow(window) || IsIconic(window) == minimized) return;
    ShowWindow(window, minimized ? SW_MINIMIZE : SW_RESTORE);
}

void WindowSystem::NativeMoved(WindowHandle window, Point clientOrigin) {
    Point current;
    if (IsIconic(window) || !ClientToScreen(window, current) || current == clientOrigin) return;
    Rect rect;
    GetWindowRect(window, rect);
    // The report gives the client origin while SetWindowPos wants the window's corner, so the
    // corner is shifted by the difference. With the corner at x 100, the client area at 104 and a
    // report of 204, the new x is 100 + 204 - 104 = 200.
    SetWindowPos(window, ZOrder::kTop, rect.left + clientOrigin.x - current.x, rect.top + clientOrigin.y - current.y, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Posted as a system command, so the window procedure can step in; left to DefWindowProc it
// becomes WM_CLOSE and then DestroyWindow.
void WindowSystem::NativeClose(WindowHandle window) { PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

WindowHandle WindowSystem::SetCapture(WindowHandle window) {
    std::lock_guard lock(mutex_);
    if (!Find(window)) return {};
    const WindowHandle previous = capture_;
    // The old window gives up the native capture before the new one takes it, so at most one holds
    // it.
    if (previous && previous != window) backend_->CaptureMouse(previous, false);
    capture_ = window;
    backend_->CaptureMouse(window, true);
    return previous;
}

void WindowSystem::ReleaseCapture() {
    std::lock_guard lock(mutex_);
    if (!capture_) return;
    backend_->CaptureMouse(capture_, false);
    capture_ = {};
}

WindowHandle WindowSystem::GetCapture() const {
    std::lock_guard lock(mutex_);
    return capture_;
}

int16_t WindowSystem::GetKeyState(uint32_t vk) const {
    std::lock_guard lock(mutex_);
    const uint8_t state = keyState_[vk & 0xFF];
    // Bit 0x8000 makes the 16-bit result negative while the key is down, which is what Modifiers
    // tests; the lowest bit is the toggle state.
    return static_cast<int16_t>((state & 0x80 ? 0x8000 : 0) | (state & 0x01));
}

ModifierState WindowSystem::Modifiers() const {
    return ModifierState{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

// Looks in a fixed order: posted messages, then quit, then due timers. It returns false at once
// when nothing fits, without waiting. Messages of other threads are not seen here, as the queue is
// that of the calling thread.
bool WindowSystem::PeekMessage(Message& msg, WindowHandle filter, uint32_t first, uint32_t last,
                               uint32_t removeFlags) {
    backend_->PumpEvents();
    // Runs before mutex_ is taken, because it posts what it finds and PostMessage takes that lock.
    ServeActivationRequests();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    for (;;) {
        std::unique_lock lock(mutex_);
        ThreadQueue& queue = QueueOf(std::this_thread::get_id());
        auto it = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const Message& m) {
            // Activation requests match whatever filter the caller gave, so a loop that peeks for
            // one kind of message still serves them.
            return m.message == kActivationRequestMessage ||
                   ((!filter || m.window == filter) && InRange(m.message, first, last));
        });
        if (it != queue.posted.end() && it->message == kActivationRequestMessage) {
            const WindowHandle window = it->window;
            queue.posted.erase(it);
            // Restoring the window takes mutex_ and calls window procedures, so the lock has to go
            // first. The queue may have changed by then, which is why the search starts over with
            // a new iterator.
            lock.unlock();
            RestoreAndBringToFront(window);
            continue;
        }
        if (it != queue.posted.end()) {
            msg = *it;
            // Key and input method state advance only on removal; otherwise peeking at a key press
            // and then taking it would count it twice.
            if (remove) {
                queue.posted.erase(it);
                NoteKeyMessage(msg);
                TakeImeState(msg);
            }
            return true;
        }
        const uint32_t now = TimeGetTime();
        // Held back while a matching posted message waits, and not reported to callers that filter
        // by window, since quit belongs to the thread.
        if (queue.quitPosted && !filter && InRange(WM_QUIT, first, last)) {
            // Widening through a signed type keeps the sign of a negative exit code.
            msg = Message{{}, WM_QUIT, static_cast<WParam>(static_cast<int64_t>(queue.quitCode)), 0, now};
            if (remove) queue.quitPosted = false;
            return true;
        }
        if (InRange(WM_TIMER, first, last)) {
            for (Timer& timer : timers_) {
                if (timer.thread != std::this_thread::get_id() || (filter && timer.window != filter)) continue;
                // Unsigned subtraction stays right when the millisecond clock wraps: with last at
                // 0xFFFFFFF0 and now at 0x10, 32 ms have passed.
                if (now - timer.last < timer.elapse) continue;
                msg = Message{timer.window, WM_TIMER, timer.id, 0, now};
                // Without PM_REMOVE the timer stays due and is reported again by the next call.
                if (remove) timer.last = now;
                return true;
            }
        }
        return false;
    }
}

bool WindowSystem::PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    std::lock_guard lock(mutex_);
    // A message without a window goes to the calling thread's own queue; one for a window goes to
    // the thread that created it.
    std::thread::id thread = std::this_thread::get_id();
    if (window) {
        const WindowData* data = Find(window);
        if (!data) return false;
        thread = data->thread;
    }
    QueueOf(thread).posted.push_back(Message{window, message, wParam, lParam, TimeGetTime()});
    return true;
}

void WindowSystem::PostQuitMessage(int exitCode) {
    std::lock_guard lock(mutex_);
    ThreadQueue& queue = QueueOf(std::this_thread::get_id());
    // A second call before the quit message is taken just replaces the exit code.
    queue.quitPosted = true;
    queue.quitCode = exitCode;
}

// Calls the window procedure directly on the calling thread, even when another thread owns the
// window. The procedure is copied out under the lock and run without it, so a handler can send
// further messages or destroy its own window.
LResult WindowSystem::SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    WindowProc proc;
    {
        std::lock_guard lock(mutex_);
        const WindowData* data = Find(window);
        if (!data) return 0;
        proc = data->proc;
    }
    if (!proc) return DefWindowProc(window, message, wParam, lParam);
    return proc(window, message, wParam, lParam);
}

LResult WindowSystem::DispatchMessage(const Message& msg) {
    // Messages posted to a thread rather than a window have no procedure to go to.
    if (!msg.window) return 0;
    return SendMessage(msg.window, msg.message, msg.wParam, msg.lParam);
}

bool WindowSystem::TranslateMessage(const Message& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const bool capsLock = (GetKeyState(VK_CAPITAL) & 0x01) != 0;
    // Modifiers and GetKeyState take mutex_ themselves, so the key is translated before the lock
    // below.
    const std::optional<char16_t> character = backend_->KeyToChar(msg.wParam & 0xFF, Modifiers(), capsLock);
    if (!character) return false;
    const uint32_t charMessage = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    std::lock_guard lock(mutex_);
    std::thread::id thread = std::this_thread::get_id();
    if (const WindowData* data = Find(msg.window)) thread = data->thread;
    // The character goes to the front of the queue, so the program reads it straight after the key
    // press it came from and before, say, a release that is already waiting.
    QueueOf(thread).posted.push_front(Message{msg.window, charMessage, *character, msg.lParam, msg.time});
    return true;
}

bool WindowSystem::TranslateAccelerator(WindowHandle window, const AcceleratorTable& table, const Message& msg) {
    if (!IsWindow(window)) return false;
    const uint16_t command = table.Match(msg, Modifiers());
    if (command == 0) return false;
    // The 1 marks the command as coming from an accelerator rather than a menu. After a result of
    // true the caller should not translate or dispatch the message as well.
    SendMessage(window, WM_COMMAND, MakeWParam(command, 1), 0);
    return true;
}

LResult WindowSystem::DefWindowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system and are masked off
            // before comparing: 0xF063 counts as SC_CLOSE, 0xF060.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
                case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
                case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
                case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
                default: break;
            }
            return 0;
        // Bit 29 of lParam is set when Alt was held during the key press.
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the window.
            if ((wParam & 0xFF) == VK_F4 && (lParam & (LParam{1} << 29))) {
                // Goes through WM_SYSCOMMAND instead of closing directly, so the window can refuse
                // at that step or at WM_CLOSE.
                SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SETCURSOR:
            // The class cursor (an arrow) over the client area.
            if (LowWord(static_cast<uint64_t>(lParam)) != HTCLIENT) return 0;
            backend_->SetCursorShape(SystemCursor::kArrow);
            backend_->ShowSystemCursor(true);
            return 1;
        default:
            return 0;
    }
}

bool WindowSystem::SetTimer(WindowHandle window, uintptr_t id, uint32_t elapseMs) {
    std::lock_guard lock(mutex_);
    const WindowData* data = Find(window);
    if (!data) return false;
    const uint32_t elapse = std::clamp(elapseMs, kMinimumTimerMs, kMaximumTimerMs);
    // Setting a timer with the same window and id replaces the old one and starts its interval
    // anew.
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; });
    // The timer belongs to the window's thread, not the caller's, so its messages appear where the
    // window's other messages do.
    timers_.push_back(Timer{window, data->thread, id, elapse, TimeGetTime()});
    return true;
}

bool WindowSystem::KillTimer(WindowHandle window, uintptr_t id) {
    std::lock_guard lock(mutex_);
    // As timer messages are not queued, none can turn up after this returns true.
    return std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

// ---- running-client search ----

void WindowSystem::Publish() {
    if (!directory_) return;  // set once at construction
    PublishedWindowList list;
    list.pid = static_cast<int32_t>(::getpid());
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, data] : windows_) {  // ids grow, so parents come first
            list.windows.push_back(PublishedWindow{id, data->parent.id, data->className, data->caption});
        }
    }
    // The list was gathered under mutex_, which is free again by now, so writing the file does not
    // hold up other window calls.
    std::lock_guard lock(directoryMutex_);
    if (!directory_) return;
    std::string error;
    // Publishing only serves searches from other processes, so a failure is reported and the
    // window call behind it still succeeds.
    if (!directory_->Publish(list, &error)) std::fprintf(stderr, "window directory: %s\n", error.c_str());
}

void WindowSystem::ServeActivationRequests() {
    std::vector<uint32_t> requests;
    {
        std::lock_guard lock(directoryMutex_);
        if (!directory_) return;
        requests = directory_->TakeActivationRequests();
    }
    // The ids come from other processes and may be out of date; PostMessage drops those without a
    // window. The rest go to the thread that owns the window, whichever thread picked up the
    // request.
    for (uint32_t id : requests) PostMessage(WindowHandle{id}, kActivationRequestMessage, 0, 0);
}

std::vector<std::shared_ptr<const WindowDirectory::Entry>> WindowSystem::ReadDirectory() {
    std::vector<std::shared_ptr<const WindowDirectory::Entry>> entries;
    std::lock_guard lock(directoryMutex_);
    if (!directory_) return entries;
    for (auto& entry : directory_->ReadLiveEntries()) {
        // Entries are shared, so a RemoteWindow that a caller keeps can hold on to its list after
        // the search is over.
        entries.push_back(std::make_shared<const WindowDirectory::Entry>(std::move(entry)));
    }
    return entries;
}

void WindowSystem::EnumWindows(const std::function<bool(const RemoteWindow&)>& visit) {
    // The directory is read in full before the first visit, so the callback runs without
    // directoryMutex_ and may create or rename windows, which publishes again.
    for (const auto& entry : ReadDirectory()) {
        for (size_t i = 0; i < entry->list.windows.size(); ++i) {
            if (entry->list.windows[i].parent != 0) continue;
            // A false from the callback ends the whole search, not just this process's windows.
            if (!visit(RemoteWindow(entry, i))) return;
        }
    }
}

std::optional<RemoteWindow> WindowSystem::FindWindow(std::u16string_view className) {
    std::optional<RemoteWindow> found;
    EnumWindows([&](const RemoteWindow& window) {
        if (window.ClassName() != className) return true;
        // Returning false right after the first match stops the search there.
        found = window;
        return false;
    });
    return found;
}

void WindowSystem::EnumChildWindows(const RemoteWindow& parent,
                                    const std::function<bool(const RemoteWindow&)>& visit) {
    // Depth first, in the order the owner listed them.
    const auto& windows = parent.Owner().list.windows;
    // The walk ends because parsed lists name a parent before its children, so no cycle can occur.
    // For windows 2 and 3 under 1 and window 4 under 2, starting at 1 visits 2, 4, 3. A false from
    // visit is passed up through all levels.
    std::function<bool(uint32_t)> walk = [&](uint32_t parentId) {
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i].parent != parentId) continue;
            if (!visit(RemoteWindow(parent.OwnerPtr(), i))) return false;
            if (!walk(windows[i].id)) return false;
        }
        return true;
    };
    walk(parent.Id());
}

bool WindowSystem::RequestRestoreAndForeground(const RemoteWindow& window) {
    // This only delivers the request; the window comes forward when a thread of the other process
    // next calls PeekMessage.
    return WindowDirectory::SendActivationRequest(window.Owner().endpoint, window.Id());
}

// ---- the process's window system ----

namespace {

std::atomic<WindowSystem*>& InstalledWindowSystem() {
    static std::atomic<WindowSystem*> system{nullptr};
    return system;
}

}  // namespace

WindowSystem& GetWindowSystem() {
    // Pairs with the release store in SetWindowSystem, so a thread that sees the pointer also sees
    // the finished object behind it.
    if (WindowSystem* installed = InstalledWindowSystem().load(std::memory_order_acquire)) return *installed;
    // Built on the first call that finds nothing installed, so a program that installs its own
    // system beforehand does not open the default directory through this one.
    static WindowSystem defaultSystem(std::make_unique<HeadlessWindowBackend>(),
                                      WindowSystemOptions{WindowDirectory::DefaultRoot()});
    return defaultSystem;
}

// Stores the pointer without taking ownership, so the object must outlive its use here. Passing
// null brings the default system back; references handed out earlier still point to the previous
// one.
void SetWindowSystem(WindowSystem* system) { InstalledWindowSystem().store(system, std::memory_order_release); }

}  // namespace platform
