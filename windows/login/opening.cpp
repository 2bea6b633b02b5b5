#include "windows/login/opening.h"

#include "app/game_init.h"

TaskNode* CreateOpeningTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagTorv;
    desc.id = kOpeningTaskId;
    return Task_CreateStarted(desc);
}
