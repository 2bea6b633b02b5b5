#pragma once
// The in-game scene tasks that live under the root task, and the scene state
// the return to the start reads and resets.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kSoundTaskId = 10;
constexpr int32_t kLogoutTimerTaskId = 18;
constexpr int32_t kWeatherTaskId = 23;
constexpr int32_t kWeatherTask2Id = 28;
constexpr int32_t kLeaveScreenTaskId = 26;

// Each below parent with its tag "PELD" and id.
TaskNode* CreateLogoutTimerTask(TaskNode* parent);
TaskNode* CreateLeaveScreenTask(TaskNode* parent);
TaskNode* CreateSoundTask(TaskNode* parent);
// The two weather tasks (23 and 28).
void CreateWeatherTasks(TaskNode* parent);

// Whether the server asked for the logout in progress.
bool GetLogoutByServer();
void SetLogoutByServer(bool byServer);

// Stops the special music (GameStateFlags bit 0x10 cleared).
void StopSpecialBgm();
