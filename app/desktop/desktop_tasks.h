#pragma once
// The desktop's tasks in the shell's fixed task tree and the desktop
// services the return to the start uses.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kDesktopTaskId = 1;

// The desktop task ("VYR ", 1) and the window render task ("VYR ", 0) below parent.
TaskNode* CreateDesktopTask(TaskNode* parent);
TaskNode* CreateWindowRenderTask(TaskNode* parent);

// The overlay colour over the whole screen, reached over seconds (0: at once).
void SetDesktopOverlayColour(uint32_t argb, float seconds);
uint32_t GetDesktopOverlayColour();
// Closes the message boxes still open on the desktop.
void CloseDesktopMsgBoxes();
int32_t GetDesktopMsgBoxCloses();
