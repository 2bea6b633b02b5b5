#include "windows/login/opening.h"

#include "app/game_init.h"

TaskNode* CreateOpeningTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagTorv;
    desc.id = kOpeningTaskId;
    TaskNode* task = Task_Create(desc);
    if (task) Task_Start(task);
    return task;
}
