#pragma once
// What the sessions and the world tell the screen's desktop and ask of it:
// the connection lamps, the screen fade, the desktop's rectangle and window,
// the guest-id tooltip region and whether the game may read the input this
// frame. The desktop installs its view when it is made; before that there is
// no desktop: what is told is dropped and the queries answer as for a
// desktop not created (no fade, an empty rectangle, no window, no input).
#include <cstdint>

#include "platform/window/geometry.h"

namespace vanta {
class CCtrlBase;
}

struct DesktopView {
    // Connection lamps: 0 lobby connection, 1 lobby login, 2 game connection,
    // 3 game login; state 0 off, 1 under way, 2 up. Only a created desktop
    // takes them.
    void (*setConnectionLamp)(int32_t index, int32_t state) = nullptr;
    // mode 1 fade in, 2 fade out; fromCurrent starts from the alpha shown now.
    void (*startFade)(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern) = nullptr;
    int32_t (*fadeMode)() = nullptr;
    float (*fadeAlpha)() = nullptr;
    platform::Rect (*rect)() = nullptr;
    const vanta::CCtrlBase* (*window)() = nullptr;
    void (*setGuestIdTipRect)(const platform::Rect& rect) = nullptr;
    // A fade in or out through white in place of black.
    void (*setWhiteFade)(bool white) = nullptr;
    // The list selection colours, the label colour substitution and the
    // colours drawn without a shadow back to their start values.
    void (*resetUiColours)() = nullptr;
};
void SetDesktopView(const DesktopView& view);

void SetConnectionLamp(int32_t index, int32_t state);
void StartScreenFade(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern);
// 0 when no fade runs.
int32_t GetScreenFadeMode();
float GetScreenFadeAlpha();
// The desktop's rectangle in client coordinates of the main window.
platform::Rect GetDesktopRect();
// The desktop's toolkit window (null without a desktop).
const vanta::CCtrlBase* GetDesktopWindow();
void SetScreenWhiteFade(bool white);
void ResetUiColourSet();
// Moves the guest-id tooltip region (the own name plate's guest mark; off
// screen at (-1, -1, 0, 0) when the plate is not drawn).
void SetGuestIdTipRect(const platform::Rect& rect);
// Whether the game may read the keyboard this frame: no interface capture,
// and Alt held, or Ctrl held without a composition, or the desktop itself
// holding the focus.
bool IsKeyboardFreeForGame();
// Whether no text entry has the keyboard: no interface capture, no IME
// composition, and the focus on no visible, enabled edit box. The shortcut
// keys work then, whatever window holds the focus.
bool IsKeyboardFree();
// Whether the game may read the mouse this frame: no interface capture, no
// input the interface consumed and no window move.
bool IsMouseFreeForGame();

// Sees every mouse message the desktop receives, before it routes it (the
// tutorial guide installs one); null removes it.
using DesktopMouseObserver = void (*)(uint32_t message, uint64_t wParam);
void SetDesktopMouseObserver(DesktopMouseObserver observer);
DesktopMouseObserver GetDesktopMouseObserver();

// Bits of the game state; 0x1 is set when a fade-in ends.
extern uint32_t GameStateFlags;
// 1 while every window is hidden for a clean screen (the desktop's
// screenshot mode).
extern int32_t ScreenshotMode;
// Set when the interface took an input message in this frame; the frame tick
// clears it.
extern int32_t UiInputConsumed;
// 1 between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE of the main window.
extern int32_t WindowMoving;
