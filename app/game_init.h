#pragma once
// The fixed task tree the game runs in, the root task that polls the network
// every frame, the return to the login screen, and the shell's window
// management over the window registry (services/window_registry.h).
#include <cstdint>

#include "core/task/task.h"
#include "services/task_roots.h"

class CEventTask;
class CCtrl_SndSE;

// The three tasks kept by the shell and the UI sound-effect control:
// services/task_roots.h.
// Plays a UI sound once at volume 1.0 when the UI sound-effect control
// exists; false when it does not or the sound could not start.
bool PlayUiSound(int32_t soundId);

// Builds the task tree at the end of start-up and creates the first scene;
// installs the shell's answers to the windows (InstallShellRequests) first.
void InitGameTasks();
// The shell's answers to what the windows ask (services/shell_requests.h).
void InstallShellRequests();
// Hands a dialog's result to the task that owns it (found by tag and id
// under the root task); what the client installs as the dialogs' messenger.
void SendToOwnerTask(uint32_t tag, int32_t id, uint32_t message, intptr_t a, intptr_t b);
// The root task's callbacks: network poll, deferred events, keep-alives
// every 20 s, delayed game sends, running time and UI animations.
int32_t NetTaskExec(TaskNode* task);
void NetTaskKill(TaskNode* task);
// Kills and removes the root task (its kill callback closes every window
// and ends the game task) and releases the server event-command records.
void KillRootTask();

// Back to the login screen after a logout or a lost connection: closes the
// windows, ends the scene, logs out of logged-in sessions, resets the
// game-wide state and starts the start-up scene under a new game task.
void ResetToStartup();

// Closes every game window; with keepSystemWindows 0 also the popup menus
// and the system window. Clears the partner windows' reopen marks.
void CloseAllWindows(int32_t keepSystemWindows);
// Closes the windows that belong to one place of the field or to one
// conversation, popup menus first, camera-work band last.
void CloseFieldWindows();
// Marks the open partner windows that reopen after the map change, then
// closes the partner windows.
void ClosePartnerWindowsForMapChange();
// Opens (open non-zero, at x, y where the window keeps a position) or
// closes the window of a menu id; the routine's result, or id itself when
// the id has no window.
int32_t OpenWindowById(int32_t open, int32_t id, int32_t x, int32_t y);
// Appends a timed character event task to the event-task list, which owns
// it from now on; null is ignored.
void AddEventTask(CEventTask* task);
