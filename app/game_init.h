#pragma once
// The fixed task tree the game runs in: the root task that polls the network
// every frame, the scene root and the game task below which every scene lives.
#include "app/task.h"

// The three tasks kept by the shell (null before InitGameTasks and after
// KillRootTask).
TaskNode* GetRootTask();
TaskNode* GetSceneRootTask();
TaskNode* GetGameTask();

// Builds the task tree at the end of start-up and creates the first scene.
void InitGameTasks();
// The root task's callbacks.
int32_t NetTaskExec(TaskNode* task);
void NetTaskKill(TaskNode* task);
// Kills and removes the root task (its kill callback closes every window
// and ends the game task) and releases the server event-command records.
void KillRootTask();
// Closes every game window; with keepSystemWindows 0 also the popup menus
// and the system window.
void CloseAllWindows(int32_t keepSystemWindows);
