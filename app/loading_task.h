#pragma once
// The loading task ("PELD", 17) and its job: on a map change the job loads
// the map data, the NPCs and the monster model cache on the job manager's
// worker while the main thread draws the loading screen, then fades the
// screen out; the game entry polls IsLoadingComplete to go on.
//
// The job and the task share one state object: the job keeps it alive for as
// long as it runs, and the task's kill stops the job and waits for it, so a
// kill or a replacement never leaves a job writing freed memory.
#include <cstdint>

#include "core/task/task.h"
#include "services/loading_state.h"

constexpr int32_t kLoadingTaskId = 17;

// Kills a running loading task first, then creates and starts a new one under
// the game task; the init's result, 0 also when nothing could be created.
int32_t CreateLoadingTask();
// IsLoadingComplete (services/loading_state.h) asks the loading task: true
// when none exists under the game task, else whether its job has finished.
// Kills the loading task and forgets it.
void KillLoadingTask();
// Asks a running job to end at its next loop test.
void StopLoadingJob();

// The step the running job does next (0 map data, 1 NPCs, 2 monster models,
// 3 nothing left); -1 without a loading task.
int32_t GetLoadingStep();
