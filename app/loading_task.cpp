#include "app/loading_task.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/frame_tick.h"
#include "app/game_init.h"
#include "app/map_change.h"
#include "app/server_change.h"
#include "chara/map_load_services.h"
#include "core/fs/client_log.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "effect/effect_manager.h"
#include "field/map_services.h"
#include "windows/login/loading_screen.h"

namespace {

// How long the job sleeps between looks at a running fade or a refused NPC
// load; a stop wakes it at once.
constexpr std::chrono::milliseconds kJobPoll{5};

// What the task and its job share. The main thread writes stop and takes the
// fade-out and timer requests; the job writes the rest.
struct LoadingShared {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> done{false};
    std::atomic<int32_t> step{0};
    std::atomic<bool> fadeOutRequested{false};  // the job's closing fade, started by the main thread
    std::atomic<bool> whiteFade{false};
    std::atomic<bool> timerResumeRequested{false};
    std::atomic<bool> jobEnded{false};
    std::mutex mutex;
    std::condition_variable wake;

    // Sleeps up to timeout unless stop is set; returns stop.
    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_for(lock, timeout, [this] { return stop.load(); });
        return stop.load();
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop.store(true);
        }
        wake.notify_all();
    }
};

struct LoadingTaskWork {
    std::shared_ptr<LoadingShared> shared;
};

TaskNode* g_loadingTask = nullptr;

LoadingShared* SharedOf(TaskNode* task) {
    auto* work = static_cast<LoadingTaskWork*>(task->work);
    return work ? work->shared.get() : nullptr;
}

TaskNode* FindLoadingTask() {
    TaskNode* game = GetGameTask();
    return game ? Task_Find(game->firstChild, kTagPeld, kLoadingTaskId) : nullptr;
}

// One step of the job; false when the step must be tried again.
bool RunLoadingStep(LoadingShared& s) {
    switch (s.step.load()) {
        case 0:
            LoadMapData();
            WriteClientLog(u"マップデータ読み込み : ok\n", 1, 0);
            s.step.store(1);
            return true;
        case 1:
            if (!CharaMngLoadNpcs(GetCurrentMapId())) return false;
            WriteClientLog(u"NPC読み込み : ok\n", 1, 0);
            s.step.store(2);
            return true;
        case 2:
            LoadMonsterModelCache();
            LoadCombatNpcModelCache();
            WriteClientLog(u"モンスターのモデルキャッシュデータ : ok\n", 1, 0);
            if (GetLoadingHoldValue() <= 0) {
                s.whiteFade.store(GetDesktop().GetFadeHold() == 2);
                s.fadeOutRequested.store(true);
            }
            s.done.store(true);
            s.step.store(3);
            return true;
        default:
            return true;
    }
}

void LoadingJobRun(const std::shared_ptr<LoadingShared>& shared) {
    LoadingShared& s = *shared;
    while (!s.stop.load()) {
        // A running fade, or the closing fade not yet started by the main
        // thread, holds the job.
        if (GetDesktop().GetFadeMode() != 0 || s.fadeOutRequested.load()) {
            s.Wait(kJobPoll);
            continue;
        }
        if (s.done.load()) {
            s.finished.store(true);
            break;
        }
        const bool advanced = RunLoadingStep(s);
        s.timerResumeRequested.store(true);
        if (!advanced) s.Wait(kJobPoll);
    }
    s.jobEnded.store(true);
}

// Main-thread side of the job's requests: the frame timer and the desktop
// fade belong to the main thread.
int32_t LoadingTaskExec(TaskNode* task) {
    LoadingShared* s = SharedOf(task);
    if (!s) return 0;
    if (s->timerResumeRequested.exchange(false)) GetFrameTimer().Resume();
    if (s->fadeOutRequested.load()) {
        CDesktop& desktop = GetDesktop();
        if (s->whiteFade.load()) desktop.SetWhiteFade(true);
        desktop.StartFade(2, 0.3f, 0, 0);
        s->fadeOutRequested.store(false);
        s->wake.notify_all();
    }
    return 0;
}

int32_t LoadingTaskInit(TaskNode* task) {
    const std::shared_ptr<LoadingShared>& shared = static_cast<LoadingTaskWork*>(task->work)->shared;
    if (!IsLeavingGameServer()) GetDesktop().StartFade(1, 0.3f, 0, 0);
    HideAllWindowsKeepingLotteryButton();
    OpenLoadingScreen();
    PostJob([shared](int32_t) { LoadingJobRun(shared); }, JobManager::JOB_TYPE_OTHER, shared.get(), false,
            "Loading");
    return 0;
}

// Stops the job and waits until it no longer runs: a queued job is dropped,
// a running one ends at its next loop test.
void StopAndWaitForJob(LoadingShared& s) {
    s.Stop();
    JobManager* jobs = JobManager::GetInstance();
    if (!jobs) return;
    void* key = &s;
    jobs->CancelJobs([key](int32_t, void* argument) { return argument == key; }, jobs->IsMainThread());
}

void LoadingTaskKill(TaskNode* task) {
    auto* work = static_cast<LoadingTaskWork*>(task->work);
    if (work) {
        if (work->shared) StopAndWaitForJob(*work->shared);
        work->~LoadingTaskWork();
    }
    if (g_loadingTask == task) g_loadingTask = nullptr;
    ResetEffectArea();
    ResetFrameStats();
    ReleaseLoadingScreen();
    if (IsLeavingGameServer()) ClearLeaveState();
}

int32_t LoadingTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (!IsLeavingGameServer()) DrawLoadingScreen(pass);
    return 0;
}

bool LoadingTaskComplete() {
    TaskNode* task = FindLoadingTask();
    if (!task || (task->flags & kTaskDead) != 0) return true;
    LoadingShared* s = SharedOf(task);
    return !s || s->finished.load();
}

}  // namespace

int32_t CreateLoadingTask() {
    SetLoadingCompleteQuery(LoadingTaskComplete);
    TaskNode* game = GetGameTask();
    if (!game) return 0;
    if (TaskNode* old = FindLoadingTask()) {
        Task_Kill(old);
        Task_RemoveDead(game->firstChild);
    }
    void* memory = TaskAllocWork(sizeof(LoadingTaskWork));
    if (!memory) return 0;
    auto* work = new (memory) LoadingTaskWork{std::make_shared<LoadingShared>()};
    const TaskDesc desc{.parent = game, .tag = kTagPeld, .id = kLoadingTaskId, .init = LoadingTaskInit,
                        .exec = LoadingTaskExec, .kill = LoadingTaskKill, .draw = LoadingTaskDraw, .work = work};
    g_loadingTask = Task_Create(desc);
    if (!g_loadingTask) {
        work->~LoadingTaskWork();
        std::free(memory);
        return 0;
    }
    return Task_Start(g_loadingTask);
}

void KillLoadingTask() {
    if (g_loadingTask) Task_Kill(g_loadingTask);
    g_loadingTask = nullptr;
}

void StopLoadingJob() {
    if (TaskNode* task = FindLoadingTask()) {
        if (LoadingShared* s = SharedOf(task)) s->Stop();
    }
}

int32_t GetLoadingStep() {
    TaskNode* task = FindLoadingTask();
    LoadingShared* s = task ? SharedOf(task) : nullptr;
    return s ? s->step.load() : -1;
}
