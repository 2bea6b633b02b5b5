#include "app/game_init.h"

#include <cmath>

#include "app/frame_tick.h"
#include "core/thread/frame_timer.h"
#include "game/server_events.h"
#include "nmw/core.h"
#include "session/sessions.h"
#include "ui/framework/ui_managers.h"
#include "windows/login/opening.h"

namespace {

constexpr double kKeepAliveSeconds = 20.0;

TaskNode* g_rootTask = nullptr;
TaskNode* g_sceneRoot = nullptr;
TaskNode* g_gameTask = nullptr;

TaskNode* CreateAndStart(TaskNode* parent, uint32_t tag, int32_t id, TaskExecFn exec = nullptr,
                         TaskKillFn kill = nullptr) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = tag;
    desc.id = id;
    desc.exec = exec;
    desc.kill = kill;
    return Task_CreateStarted(desc);
}

void CreateGameTask() { g_gameTask = CreateAndStart(g_sceneRoot, kTagVyr, 0); }

}  // namespace

TaskNode* GetRootTask() { return g_rootTask; }
TaskNode* GetSceneRootTask() { return g_sceneRoot; }
TaskNode* GetGameTask() { return g_gameTask; }

void InitGameTasks() {
    g_rootTask = CreateAndStart(nullptr, kTagVyr, 0, NetTaskExec, NetTaskKill);
    if (!g_rootTask) return;
    g_sceneRoot = CreateAndStart(g_rootTask, kTagVyr, 0);
    CreateGameTask();
    CreateOpeningTask();
}

int32_t NetTaskExec(TaskNode*) {
    nmw_poll();
    ProcessDeferredEvents();
    double now = GetFrameTimer().Now();
    if (std::fabs(now - GetKeepAliveClock()) > kKeepAliveSeconds) {
        SendAccountServerKeepAlive();
        SendLobbyServerKeepAlive();
        SendGameServerKeepAlive();
        SetKeepAliveClock(now);
    }
    RunDelayedGameSends();
    float delta = GetFrameDeltaTime();
    GetSessionStateBlock().runningTime += delta;
    if (UIAnimationManagerForCli* animations = UIAnimationManagerForCli::GetInstance()) {
        animations->Update(delta);
    }
    return 0;
}

void NetTaskKill(TaskNode*) {
    CloseAllWindows(0);
    if (g_gameTask) {
        Task_Kill(g_gameTask);
        Task_RemoveDead(g_gameTask);
        g_gameTask = nullptr;
    }
}

void KillRootTask() {
    if (g_rootTask) {
        Task_Kill(g_rootTask);
        Task_RemoveDead(g_rootTask);
        g_rootTask = nullptr;
        g_sceneRoot = nullptr;
        g_gameTask = nullptr;
    }
    ReleaseServerEventRecords();
}

void CloseAllWindows(int32_t) {
    // No game window exists in this build yet: every close routine would
    // find its window closed.
}
