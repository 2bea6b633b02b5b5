#include "chara/chara_tasks.h"

#include "core/thread/frame_timer.h"

namespace {

int32_t EventTaskListExec(TaskNode*) {
    EventTaskList& list = GetEventTaskList();
    for (auto it = list.begin(); it != list.end();) {
        (*it)->Update(GetFrameDeltaTime());
        it = (*it)->IsFinished() ? list.erase(it) : std::next(it);
    }
    return 0;
}

void EventTaskListKill(TaskNode*) { ClearEventTaskList(); }

}  // namespace

TaskNode* CreateCharaTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kCharaTaskId); }
TaskNode* CreateCharaLoaderTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kCharaLoaderTaskId); }
TaskNode* CreateEventTaskListTask(TaskNode* parent) {
    return Task_CreateStarted(parent, kTagVyr, 0, EventTaskListExec, EventTaskListKill);
}

EventTaskList& GetEventTaskList() {
    static EventTaskList list;
    return list;
}

void ClearEventTaskList() { GetEventTaskList().clear(); }

void PrepareCharaLoadParser() {}
