/*
 * Each request looks the sound task up afresh, so no pointer to it outlives a call; without a root
 * or the task, the request is dropped.
 */
#include "media/bgm_requests.h"

#include "core/task/task.h"
#include "services/task_roots.h"

namespace {

TaskNode* FindBgmSoundTask() {
    TaskNode* root = GetRootTask();
    return root ? Task_Find(root->firstChild, kTagPeld, kSoundTaskId) : nullptr;
}

}  // namespace

void PlayBgm(int32_t number) {
    if (TaskNode* task = FindBgmSoundTask()) Task_SendMessage(task, 0, kSoundTaskMessage, kSoundMsgPlayBgm, number);
}

void RestartBgm() {
    if (TaskNode* task = FindBgmSoundTask()) Task_SendMessage(task, 0, kSoundTaskMessage, kSoundMsgRestartBgm, 0);
}
