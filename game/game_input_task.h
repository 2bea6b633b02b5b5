#pragma once
// The game input task ("PELD", 9) under the game task. Each frame it turns
// the mouse into pick rays and a picked target (a character, a ground item,
// a map object, a ground cell), keeps the cursor shape and the hover markers
// up to date and dispatches the clicks: walk to a cell, act on a character,
// object or item, or finish the choice of a target for a skill or item.
// Then it reads the keyboard: movement keys, camera keys, the wheel and the
// right-button camera drag. Its message callback answers the popup menus
// and the return-to-save-point box. Main thread only.
#include <cstdint>
#include <functional>

#include "core/math/vector_types.h"
#include "core/task/task.h"
#include "engine3d/math3d.h"
#include "field/node_manager.h"

class CCamera;
struct GroundItem;

constexpr int32_t kGameInputTaskId = 9;
// The dialog channel of message boxes owned by a task, and of the popup menus.
constexpr intptr_t kMsgBoxChannel = 9;
constexpr intptr_t kPopupMenuChannel = 10;
// The chat-room leave box's answer (the social windows act on it).
constexpr int32_t kChatRoomLeaveAnswer = 3630;

// What lies under the mouse this frame.
struct InputPick {
    bool overField = false;          // no game window covers the point
    // The hover target: the first character under the cursor that the action
    // mode may target (-1 none, 0 characters none of which may be targeted).
    int32_t hoverId = -1;
    int32_t firstPickedId = -1;      // the nearest character under the cursor (-1 none)
    int32_t pickedPlayer = -1;       // player whose name plate is under the cursor
    const GroundItem* groundItem = nullptr;
    int32_t mapObjectId = -1;
    int32_t mapObjectEventId = 0;    // the object's event for its current state (0 none)
    bool hitsPlacingFurniture = false;
    RouteCell cell{-1, -1};
    Vector3 point{};
};

// Finds what lies under the mouse. The default casts the camera's pick rays
// into the manager's characters, the ground items and the ground cells;
// tests install their own.
using InputPicker = std::function<InputPick(int32_t mouseX, int32_t mouseY)>;
void SetInputPicker(InputPicker picker);
InputPick DefaultInputPick(int32_t mouseX, int32_t mouseY);
// Reads the manager's hover list (filled by the pick rays) into the pick:
// the nearest listed character and the hover target the action mode allows.
void TakeHoverFromPickList(InputPick* pick);
// No interface window covers the point (client coordinates) of the field.
bool IsFieldUnderPoint(int32_t mouseX, int32_t mouseY);

// Client options the input reads that the settings block does not hold by
// name: the camera drag type (0 direct, 1 inertial) and the attack mode (0
// always keep attacking, 1 only after a double click); the options window
// sets them. The whisper opener (a double click on a name plate) and the
// chat macros are the social windows'.
struct InputOptions {
    int32_t cameraDragType = 0;
    int32_t attackMode = 0;
    std::function<void(int32_t playerId)> openWhisper;
    // The chat macro of (Alt held, key); true when a macro took the key.
    std::function<bool(bool alt, int32_t key)> chatMacro;
    // The middle button opens the information of every hovered character
    // instead of only the one under the cursor.
    bool multipleSelection = false;
    // The cursor snaps onto the character under it: 0 off, 1 once per
    // character, 2 every frame (SetCursorSnapOption takes the value mod 3).
    int32_t cursorSnap = 0;
    // Alt with Up or Down (the key) scrolls the chat log when it can.
    std::function<void(int32_t key)> scrollChatLog;
    // Up or Down (the key) without Alt recalls the chat line's history.
    std::function<void(int32_t key)> recallChatHistory;
};
InputOptions& GetInputOptions();
void SetCursorSnapOption(int32_t value);

// Camera mode 18 hands the keys to the window that owns the mode: a mask
// of the held keys (Home 1, End 2, Left 4, Right 8, Up 0x10, Down 0x20,
// PageUp 0x40, PageDown 0x80, Delete 0x100, Enter 0x200, Insert 0x400) and
// the number-pad index chosen (0 to 8), whose counter a choice resets. The
// window sets its focus and input flags.
struct FreeCameraKeyState {
    uint32_t keyMask = 0;
    int32_t selectedIndex = 0;
    int32_t counter = 0;
    bool focusOnWindow = false;
    bool inputFlag = false;
};
FreeCameraKeyState& GetFreeCameraKeyState();

// The input state of the mouse part.
struct GameInputState {
    dxRay rays[5]{};
    int32_t mouseX = 0, mouseY = 0;
    bool mouseInside = false;
    bool overField = false;
    uint8_t leftDoubleClick = 0, rightDoubleClick = 0;
    uint8_t leftHeldMove = 0;
    uint8_t clickStart = 0;
    uint32_t clickTime = 0;
    int32_t mouseMoveMode = 0;
    InputPick pick;
    int32_t lastSnapped = 0;
    int32_t placementWarp = 0, placementWarpX = 0, placementWarpY = 0;
    int32_t rotationDrag = 0, rotationDragX = 0, rotationDragY = 0;
    uint8_t cameraDragged = 0, furnitureRotated = 0, rightClickConsumed = 0;
    int32_t windowModelDragging = 0;
    // Long-range gauge: phase 0 off, 1 charging, 2 full.
    int32_t gaugePhase = 0, gaugeTarget = -1, gaugeFrame = 0;
    int32_t gaugeDuration = 0, gaugeElapsed = 0;
    // The cursor shape asked for this frame (0 default).
    int32_t cursorShape = 0;
    // Shift was released last frame (camera mode 18).
    bool shiftWasHeld = false;
};
GameInputState& GetGameInputState();

// The task's start and end: the state zeroed, the markers and hooks made;
// the markers stopped and the hooks removed.
int32_t GameInputInit(TaskNode* task);
void GameInputKill(TaskNode* task);
// Creates the task under the game task; null without one.
TaskNode* CreateInputTask();
// The task's dialog results (message 273: answer id, channel).
int32_t GameInputMessage(TaskNode* task, int32_t message, intptr_t answer, intptr_t channel);
// One frame of input (the task's exec).
void GameInputExec(TaskNode* task, float seconds);

// Click-to-move: mode 0 walks to the cell, 1 walks one step towards the mouse.
bool MoveMyPlayerToCell(int32_t cellX, int32_t cellY, int32_t mode, bool force, bool always);
void ShowDestinationMarker(float x, float y, float z, bool show);
void OnGroundClick(RouteCell cell);
// A click on a character as the field takes it (talk, attack, a skill or an
// item of the current targeting mode, ...); nothing without the own player.
void ClickCharacter(int32_t objectId);
// The character the current targeting action takes: the pointed one while a
// skill or an item waits for a character, else the marked target; -1 none.
int32_t FindActionTarget(int32_t pointedId);
void StartLongRangeGauge(int32_t durationMs);
void SetLongRangeGaugeTarget(int32_t target);
void RestartLongRangeGaugeClock();
void StopLongRangeGauge();

void SetMouseMoveMode(bool on);
void SetLeftHeldMove(uint8_t on);
void SetWindowModelDragging(int32_t on);

// The keyboard part of a frame (after the mouse part).
void GameInputKeys(float seconds);
// The wheel and the right-button camera drag: of the main camera, or
// (preview) of the camera of a window's preview model, which no camera
// script holds.
void OnMouseWheel(int32_t delta, float seconds);
void DragCamera(CCamera& camera, bool preview, float seconds);
