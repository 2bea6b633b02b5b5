#include "windows/login/chara_create.h"

#include "app/game_init.h"
#include "windows/login/chara_select.h"

namespace {

// Lets the stopped selection run again and tells it that creation was left.
int32_t CharaCreateTaskExec(TaskNode* task) {
    if (TaskNode* select = FindCharaSelectTask()) {
        Task_SetStopped(select, 0);
        Task_SendMessage(select, 0, kTaskMsgNotification, kCharaSelectMsgCreateLeft, 0);
    }
    Task_Kill(task);
    return 0;
}

}  // namespace

TaskNode* CreateCharaCreateTask(int32_t) {
    TaskNode* game = GetGameTask();
    if (game == nullptr) return nullptr;
    return Task_CreateStarted(game, kTagSirk, kCharaCreateTaskId, CharaCreateTaskExec);
}
