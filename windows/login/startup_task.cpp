#include "windows/login/startup_task.h"

#include "app/game_init.h"

TaskNode* CreateStartupTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    return Task_CreateStarted(game, kTagTorv, kStartupTaskId);
}
