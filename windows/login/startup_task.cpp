#include "windows/login/startup_task.h"

#include "app/game_init.h"

TaskNode* CreateStartupTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagTorv;
    desc.id = kStartupTaskId;
    return Task_CreateStarted(desc);
}
