#pragma once
// The character subsystem's tasks, the timed character event tasks and the
// manager state the shell resets.
#include <cstdint>
#include <list>
#include <memory>

#include "chara/event_tasks.h"
#include "core/task/task.h"

// The item task holds id 7.
constexpr int32_t kCharaLoaderTaskId = 13;
constexpr int32_t kCharaTaskId = 8;

// The character task ("PELD", 8), the character loader task ("PELD", 7) and
// the event-task list task ("VYR ", 0) below parent.
TaskNode* CreateCharaTask(TaskNode* parent);
// The character task's frame: drains the ring emblem request queue by the
// frame time.
int32_t CharaTaskExec(TaskNode* task);
TaskNode* CreateCharaLoaderTask(TaskNode* parent);
TaskNode* CreateEventTaskListTask(TaskNode* parent);

// Reads the load parser's process-wide tables once the archives are open.
void PrepareCharaLoadParser();
