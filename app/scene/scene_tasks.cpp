/*
 * Starts tasks under the caller's parent that share one tag and differ only by id, and keeps the
 * server-logout flag.
 */
#include "app/scene/scene_tasks.h"

#include "app/desktop/desktop.h"

namespace {

// Same bit that a map change keeps in GameStateFlags, so it outlasts the map.
constexpr uint32_t kGameStateSpecialMusic = 0x10;

bool g_logoutByServer = false;

TaskNode* CreatePeldTask(TaskNode* parent, int32_t id) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagPeld;
    desc.id = id;
    return Task_CreateStarted(desc);
}

}  // namespace

TaskNode* CreateLogoutTimerTask(TaskNode* parent) { return CreatePeldTask(parent, kLogoutTimerTaskId); }
TaskNode* CreateLeaveScreenTask(TaskNode* parent) { return CreatePeldTask(parent, kLeaveScreenTaskId); }
TaskNode* CreateSoundTask(TaskNode* parent) { return CreatePeldTask(parent, kSoundTaskId); }
void CreateWeatherTasks(TaskNode* parent) {
    CreatePeldTask(parent, kWeatherTaskId);
    CreatePeldTask(parent, kWeatherTask2Id);
}

bool GetLogoutByServer() { return g_logoutByServer; }
void SetLogoutByServer(bool byServer) { g_logoutByServer = byServer; }

// Clears this bit alone: 0x11 becomes 0x01, keeping the 0x1 that StartInGame sets.
void StopSpecialBgm() { GameStateFlags &= ~kGameStateSpecialMusic; }
