#pragma once
// The posting screenshot task ("VYR ", 27 under the root task), started by
// Shift+Print Screen: it hides the interface (unless the player keeps it),
// shows the time-stamp window, takes one screenshot through "/scrshot",
// hands the saved picture to the posting window and puts everything back.
#include <cstdint>

constexpr int32_t kPostScreenshotTaskId = 27;
// The task message that moves the task from waiting to taking the shot.
constexpr int32_t kPostScreenshotMsgReady = 10;

// Does nothing while the task runs.
void StartPostScreenshotTask();
bool IsPostScreenshotTaskActive();
// 0 waiting for the hidden interface to be drawn, 1 taking the shot, 2 done.
int32_t GetPostScreenshotStep();
