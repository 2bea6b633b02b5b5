#pragma once
// The game input task ("PELD", 9) under the game task. It owns the answer of
// the return-to-save-point box: OK asks the game server to return the dead
// own player to its save point (message 4003).
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kGameInputTaskId = 9;
// The dialog channel of message boxes owned by a task.
constexpr intptr_t kMsgBoxChannel = 9;

// Creates the task under the game task; null without one.
TaskNode* CreateInputTask();
// The task's dialog results (message 273: answer id, channel).
int32_t GameInputMessage(TaskNode* task, int32_t message, intptr_t answer, intptr_t channel);
