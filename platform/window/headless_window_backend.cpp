/*
 * Stands in for a display in memory: the window system's calls are recorded as state that can be
 * looked at afterwards, and input is injected as messages. Native window states are kept by handle
 * id, while screen, cursor, capture and clipboard are plain fields. Injected keys, mouse events
 * and close clicks all pass through InjectMessage, which posts to the attached window system;
 * typed text and compositions go to it directly. With no window system attached, injected input
 * goes nowhere, though key state is still updated.
 */
#include "platform/window/headless_window_backend.h"

#include <algorithm>

#include "platform/window/key_messages.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/window_system.h"

namespace platform {

bool HeadlessWindowBackend::CreateNativeWindow(const NativeWindowState& state) {
    natives_[state.handle.id] = state;
    return true;
}

// An id that is not yet known is added here as well, so an update does not depend on an earlier
// create.
void HeadlessWindowBackend::UpdateNativeWindow(const NativeWindowState& state) { natives_[state.handle.id] = state; }

void HeadlessWindowBackend::DestroyNativeWindow(WindowHandle handle) { natives_.erase(handle.id); }

void HeadlessWindowBackend::BringToFront(WindowHandle handle) { frontHistory_.push_back(handle); }

std::optional<char16_t> HeadlessWindowBackend::KeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock) {
    return UsLayoutKeyToChar(vk, modifiers, capsLock);
}

// A refused size returns before anything is recorded or changed. An empty size asks for the
// desktop mode back.
bool HeadlessWindowBackend::SetDisplayMode(std::optional<Size> size) {
    if (size) {
        for (const Size& refused : refused_) {
            if (refused.cx == size->cx && refused.cy == size->cy) return false;
        }
        if (size->cx <= 0 || size->cy <= 0) return false;
        // An empty mode list sets no limit: any positive size not refused above is then accepted.
        if (!modes_.empty() && std::none_of(modes_.begin(), modes_.end(), [&](const ScreenMode& m) {
                return m.width == size->cx && m.height == size->cy;
            })) {
            return false;
        }
    }
    displayModes_.push_back(size);
    // Saved before the first change only. Going from the desktop to 800x600, then 1024x768, then
    // back must restore the desktop, not 800x600.
    if (!desktopScreen_) desktopScreen_ = screen_;
    if (size) {
        screen_.screen = Rect{0, 0, size->cx, size->cy};
        screen_.workArea = screen_.screen;
    } else {
        screen_ = *desktopScreen_;
    }
    return true;
}

// Shape and image exclude each other: setting one clears the other, and an unusable image leaves
// both as they were.
void HeadlessWindowBackend::SetCursorShape(SystemCursor shape) {
    cursorShape_ = shape;
    cursorImage_.reset();
}

bool HeadlessWindowBackend::SetCursorImage(const CursorImage& image) {
    if (!IsUsableCursorImage(image)) return false;
    cursorImage_ = image;
    cursorShape_.reset();
    return true;
}

void HeadlessWindowBackend::CaptureMouse(WindowHandle window, bool capture) {
    if (capture) {
        captured_ = window;
    } else if (captured_ == window) {
        captured_ = {};
    }
}

bool HeadlessWindowBackend::SetClipboardText(std::u16string_view text) {
    clipboard_ = std::u16string(text);
    return true;
}

std::vector<ScreenMode> HeadlessWindowBackend::DisplayModes() const {
    if (!modes_.empty()) return modes_;
    // Uses the saved desktop, so the answer stays the same while another mode is set.
    const Rect& desktop = desktopScreen_ ? desktopScreen_->screen : screen_.screen;
    return {ScreenMode{desktop.Width(), desktop.Height(), 32, 60}};
}

ScreenMode HeadlessWindowBackend::DesktopDisplayMode() const {
    const Rect& desktop = desktopScreen_ ? desktopScreen_->screen : screen_.screen;
    return ScreenMode{desktop.Width(), desktop.Height(), 32, 60};
}

// The pointer refers to the stored entry: later updates show through it, and destroying the window
// leaves it dangling.
const NativeWindowState* HeadlessWindowBackend::Native(WindowHandle handle) const {
    auto it = natives_.find(handle.id);
    return it == natives_.end() ? nullptr : &it->second;
}

void HeadlessWindowBackend::InjectKey(WindowHandle window, uint32_t vk, bool down) {
    const uint32_t key = vk & 0xFF;
    // Read before the new state is stored, since the message flags report whether the key was
    // already down.
    const bool wasDown = keysDown_[key];
    keysDown_[key] = down;
    // Must precede the read of alt below, so that pressing left or right Alt already counts as Alt
    // held in its own message.
    if (key == VK_LMENU || key == VK_RMENU) keysDown_[VK_MENU] = down;
    const bool alt = keysDown_[VK_MENU];
    const uint32_t message = KeyMessageFor(key, down, alt, false);
    // Repeat count 1 and no scan code: injected keys have no physical key.
    const uint32_t flags = KeyMessageFlags(KeyCode{key, 0, false}, alt, wasDown, !down);
    InjectMessage(window, message, key, static_cast<LParam>(flags));
}

void HeadlessWindowBackend::InjectMouse(WindowHandle window, uint32_t message, Point client, uint32_t keyFlags,
                                        int32_t wheel) {
    if (!system_) return;
    Point screen = client;
    system_->ClientToScreen(window, screen);
    cursor_ = screen;
    if (message == WM_MOUSEWHEEL) {
        // The wheel message carries screen coordinates, the others client ones. A negative turn
        // survives the cast: -120 has the low 16 bits 0xFF88, which read as signed give -120
        // again.
        const WParam wParam = MakeWParam(keyFlags, static_cast<uint32_t>(wheel));
        InjectMessage(window, message, wParam, MakeLParam(screen.x, screen.y));
        return;
    }
    InjectMessage(window, message, keyFlags, MakeLParam(client.x, client.y));
}

// True means the click was possible, not that the window has closed: the close request is only
// posted, and its handler decides.
bool HeadlessWindowBackend::ClickCloseButton(WindowHandle window) {
    const NativeWindowState* native = Native(window);
    if (!native || native->closeGrayed) return false;
    InjectMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

void HeadlessWindowBackend::InjectText(WindowHandle window, std::u16string_view text) {
    if (system_) system_->PostTypedText(window, text, 1, keysDown_[VK_MENU]);
}

void HeadlessWindowBackend::InjectComposition(WindowHandle window, uint32_t changed, ImeComposition state) {
    if (system_) system_->PostImeComposition(window, changed, std::move(state));
}

void HeadlessWindowBackend::InjectMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (system_) system_->PostMessage(window, message, wParam, lParam);
}

}  // namespace platform
