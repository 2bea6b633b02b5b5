#include "chara/chara_tasks.h"

#include "core/thread/frame_timer.h"

namespace {

TaskNode* CreateTask(TaskNode* parent, uint32_t tag, int32_t id, TaskExecFn exec = nullptr,
                     TaskKillFn kill = nullptr) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = tag;
    desc.id = id;
    desc.exec = exec;
    desc.kill = kill;
    return Task_CreateStarted(desc);
}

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

TaskNode* CreateCharaTask(TaskNode* parent) { return CreateTask(parent, kTagPeld, kCharaTaskId); }
TaskNode* CreateCharaLoaderTask(TaskNode* parent) { return CreateTask(parent, kTagPeld, kCharaLoaderTaskId); }
TaskNode* CreateEventTaskListTask(TaskNode* parent) {
    return CreateTask(parent, kTagVyr, 0, EventTaskListExec, EventTaskListKill);
}

EventTaskList& GetEventTaskList() {
    static EventTaskList list;
    return list;
}

void ClearEventTaskList() { GetEventTaskList().clear(); }

void PrepareCharaLoadParser() {}
