/*
 * Forwards requests about the screen's desktop through a table of function pointers, so callers
 * need no link to the desktop itself. Each forwarder tests its own pointer, which lets a view be
 * filled in partly. The input tests at the end combine toolkit capture, focus and IME state with
 * the key snapshot and the shared flags defined here.
 */
#include "services/desktop_view.h"

#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/imm_wnd.h"

uint32_t GameStateFlags = 0;
int32_t ScreenshotMode = 0;
int32_t UiInputConsumed = 0;
int32_t WindowMoving = 0;

namespace {
DesktopView g_desktopView;
DesktopMouseObserver g_mouseObserver = nullptr;
}

// Replaces the whole table, so a pointer left null in the new view also switches off the one
// installed before.
void SetDesktopView(const DesktopView& view) { g_desktopView = view; }

void SetConnectionLamp(int32_t index, int32_t state) {
    if (g_desktopView.setConnectionLamp != nullptr) g_desktopView.setConnectionLamp(index, state);
}

void StartScreenFade(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern) {
    if (g_desktopView.startFade != nullptr) g_desktopView.startFade(mode, seconds, fromCurrent, pattern);
}

int32_t GetScreenFadeMode() { return g_desktopView.fadeMode != nullptr ? g_desktopView.fadeMode() : 0; }

float GetScreenFadeAlpha() { return g_desktopView.fadeAlpha != nullptr ? g_desktopView.fadeAlpha() : 0.0f; }

platform::Rect GetDesktopRect() { return g_desktopView.rect != nullptr ? g_desktopView.rect() : platform::Rect{}; }

const vanta::CCtrlBase* GetDesktopWindow() {
    return g_desktopView.window != nullptr ? g_desktopView.window() : nullptr;
}

void SetGuestIdTipRect(const platform::Rect& rect) {
    if (g_desktopView.setGuestIdTipRect != nullptr) g_desktopView.setGuestIdTipRect(rect);
}

void SetScreenWhiteFade(bool white) {
    if (g_desktopView.setWhiteFade != nullptr) g_desktopView.setWhiteFade(white);
}

void ResetUiColourSet() {
    if (g_desktopView.resetUiColours != nullptr) g_desktopView.resetUiColours();
}

void SetDesktopMouseObserver(DesktopMouseObserver observer) { g_mouseObserver = observer; }
DesktopMouseObserver GetDesktopMouseObserver() { return g_mouseObserver; }

bool IsKeyboardFreeForGame() {
    // The order of these tests decides the answer: capture beats everything, and Alt then wins
    // over both a composition and the focus.
    if (vanta::IsCtrlCaptureActive()) return false;
    if (IsKeyDown(platform::VK_MENU)) return true;
    // Returns at once, so Ctrl held during a composition gives false even when the desktop has the
    // focus.
    if (IsKeyDown(platform::VK_CONTROL)) return vanta::CIMMWnd::IsComposing() == 0;
    // The desktop itself holds the focus (no control has it).
    const vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    return focus == nullptr || focus == GetDesktopWindow();
}

bool IsKeyboardFree() {
    if (vanta::IsCtrlCaptureActive() || vanta::CIMMWnd::IsComposing() != 0) return false;
    const vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    // Only an edit box that is both visible and enabled blocks the keys; a hidden or disabled one
    // may keep the focus without doing so.
    return focus == nullptr || focus->kind != vanta::kKindEdit || !focus->IsVisible() || !focus->IsEnabled();
}

bool IsMouseFreeForGame() { return !vanta::IsCtrlCaptureActive() && UiInputConsumed == 0 && WindowMoving == 0; }
