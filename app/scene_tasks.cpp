#include "app/scene_tasks.h"

#include "app/desktop/desktop.h"

namespace {

constexpr uint32_t kGameStateSpecialMusic = 0x10;

bool g_logoutByServer = false;

}  // namespace

TaskNode* CreateLogoutTimerTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kLogoutTimerTaskId); }
TaskNode* CreateLeaveScreenTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kLeaveScreenTaskId); }
TaskNode* CreateSoundTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kSoundTaskId); }
void CreateWeatherTasks(TaskNode* parent) {
    Task_CreateStarted(parent, kTagPeld, kWeatherTaskId);
    Task_CreateStarted(parent, kTagPeld, kWeatherTask2Id);
}

bool GetLogoutByServer() { return g_logoutByServer; }
void SetLogoutByServer(bool byServer) { g_logoutByServer = byServer; }

void StopSpecialBgm() { GameStateFlags &= ~kGameStateSpecialMusic; }
