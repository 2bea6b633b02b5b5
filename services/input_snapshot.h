#pragma once
// The client's raw input state, written by the main window procedure, and
// the input snapshot that the desktop takes from it once per frame: keys
// held, pressed and released in this frame, the mouse position and the
// wheel delta. Main thread only.
#include <cstdint>

#include "platform/window/geometry.h"

// Raw input as the window messages report it.
struct RawInput {
    int32_t rawKeys[256] = {};      // 1 while the virtual key is down
    int32_t mouseButtons[5] = {};   // left, middle, right, extra 1, extra 2 of the last mouse message
    int32_t wheelDelta = 0;         // signed, multiples of 120; taken over by the snapshot
    int32_t leftDoubleClick = 0;
    int32_t rightDoubleClick = 0;
    int32_t appActive = 0;          // the last WM_ACTIVATEAPP flag
    int32_t pauseCount = 0;         // menu and move or size loops under way
    int32_t alarmMinutes = 0;       // minutes of play counted by the alarm timer
    // Key and button edges since the last snapshot, so that a press and its
    // release between two snapshots (a tap, a fast click) still reads as one
    // frame pressed and the next released.
    uint8_t wentDown[256] = {};
    uint8_t wentUp[256] = {};
};
RawInput& GetRawInput();

// The window procedure's record of a key or button edge (virtual key, down).
void NoteKeyEdge(int32_t virtualKey, bool down);
// The button a mouse message presses or releases: the virtual key (1 left,
// 2 right, 4 middle, 5 and 6 the extra buttons) and whether it goes down;
// false for messages that press nothing (moves, the wheel).
bool MouseMessageEdge(uint32_t message, uint64_t wParam, int32_t* virtualKey, bool* down);

struct InputSnapshot {
    int32_t held[256] = {};
    int32_t pressed[256] = {};
    int32_t released[256] = {};
    platform::Point mousePos;
    platform::Point prevMousePos;
    int32_t mouseInDesktop = 0;
    int32_t wheel = 0;
};
const InputSnapshot& GetInputSnapshot();

// Take the snapshot; once per frame, keys first, then the mouse (the
// desktop's UpdateMouseState, app/desktop/desktop_input.h).
void UpdateKeyStates();
// The mouse part of the snapshot: the position (on the desktop when inside
// it, else in the main window's client area) and whether it lies inside the
// desktop; the wheel delta moves over from the raw input.
void TakeMouseState(const platform::Point& position, bool insideDesktop);

// 0 or 1 for keys 0..255 (0 for any other number).
int32_t IsKeyDown(int32_t virtualKey);
int32_t IsKeyPressed(int32_t virtualKey);
int32_t IsKeyReleased(int32_t virtualKey);
// Writes the mouse position of the snapshot; returns whether it lies inside the desktop.
int32_t GetMousePos(platform::Point* point);
int32_t GetMouseWheelDelta();

// Clears the raw state and the snapshot (start-up and tests).
void ResetInputState();
