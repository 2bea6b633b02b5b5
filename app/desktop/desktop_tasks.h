#pragma once
// The desktop's two tasks under the root task: the desktop task ("VYR ", 1)
// takes the frame's input snapshot and answers the desktop commands; the
// window render task ("VYR ", 0) advances the screen fade and the overlay
// colour and owns the desktop's life.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kDesktopTaskId = 1;
constexpr int32_t kWindowRenderTaskId = 0;

// Desktop task commands (message 273, a = the command).
constexpr int32_t kDesktopCmdSystemWindow = 1000;
constexpr int32_t kDesktopCmdQuitConfirm = 1001;
constexpr int32_t kDesktopCmdQuit = 1002;

TaskNode* CreateDesktopTask(TaskNode* parent);
// The desktop task's frame: the input snapshot (keys, then the mouse), every
// window's update, the chat balloons.
void RunDesktopFrame();
TaskNode* CreateWindowRenderTask(TaskNode* parent);

// The overlay colour over the whole screen, reached over seconds (0: at once).
void SetDesktopOverlayColour(uint32_t argb, float seconds);
uint32_t GetDesktopOverlayColour();
// Hides every window of the interface but the lottery shortcut button,
// which stays up through loading and the server-change flight.
void HideAllWindowsKeepingLotteryButton();
// Closes the message boxes of every kind but the block-list box; plain
// boxes stay.
void CloseDesktopMsgBoxes();
