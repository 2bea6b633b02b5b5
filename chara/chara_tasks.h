#pragma once
// The character subsystem's tasks, the timed character event tasks and the
// manager state the shell resets.
#include <cstdint>
#include <list>
#include <memory>

#include "core/task/task.h"

constexpr int32_t kCharaLoaderTaskId = 7;
constexpr int32_t kCharaTaskId = 8;

// The character task ("PELD", 8), the character loader task ("PELD", 7) and
// the event-task list task ("VYR ", 0) below parent.
TaskNode* CreateCharaTask(TaskNode* parent);
// The character task's frame: drains the ring emblem request queue by the
// frame time.
int32_t CharaTaskExec(TaskNode* task);
TaskNode* CreateCharaLoaderTask(TaskNode* parent);
TaskNode* CreateEventTaskListTask(TaskNode* parent);

// A timed character event; the list task updates it every frame and deletes
// it once it has finished.
class CEventTask {
public:
    virtual ~CEventTask() = default;
    virtual void Update(float seconds) = 0;
    bool IsFinished() const { return finished_; }

protected:
    void Finish() { finished_ = true; }

private:
    bool finished_ = false;
};

// The event-task list, in the order of adding; it owns its tasks.
using EventTaskList = std::list<std::unique_ptr<CEventTask>>;
EventTaskList& GetEventTaskList();
// Deletes every task of the list.
void ClearEventTaskList();

// Reads the load parser's process-wide tables once the archives are open.
void PrepareCharaLoadParser();
