/*
 * Runs character model loads as jobs and keeps a controller for a loader thread that ends as soon
 * as it starts. A reload captures the transform on the calling thread, loads into the character's
 * staging area and marks it ready for the commit that swaps it in. Jobs are tagged with the
 * character's address, which is how the cancel functions find them.
 */
#include "chara/chara_loader.h"

#include <utility>

#include "chara/chara_reload_job.h"

#include "services/loading_state.h"
#include "chara/character.h"
#include "core/thread/job_manager.h"

// ---- the loader thread's controller ----

CCharaLoadManager& CCharaLoadManager::Instance() {
    static CCharaLoadManager manager;
    return manager;
}

CCharaLoadManager::~CCharaLoadManager() {
    if (thread_.joinable()) thread_.join();
}

// The thread has nothing to do: models load as jobs.
void CCharaLoadManager::ThreadProc(CCharaLoadManager* manager) { manager->threadEnded_.store(true); }

void CCharaLoadManager::Forget() {
    if (thread_.joinable()) thread_.join();
    threadEnded_.store(false);
}

bool CCharaLoadManager::Stop() {
    enabled_ = 0;
    if (thread_.joinable()) {
        stopRequested_.store(1);
        // Joined while the stop request is still set; the flag is cleared only once the thread is
        // gone.
        Forget();
        stopRequested_.store(0);
    }
    return true;
}

bool CCharaLoadManager::Enable() {
    enabled_ = 1;
    return true;
}

void CCharaLoadManager::Pump() {
    if (thread_.joinable()) {
        if (!threadEnded_.load()) return;
        // A finished thread stays joinable until joined, and assigning a new std::thread over a
        // joinable one ends the program.
        Forget();
    }
    if (!IsLoadingComplete() || requests_[static_cast<size_t>(current_)].empty() || enabled_ == 0) return;
    stopRequested_.store(0);
    thread_ = std::thread(ThreadProc, this);
    ++started_;
}

// ---- reload jobs ----

bool& CharaImmediateLoading() {
    static bool immediate = false;
    return immediate;
}

void PostCharaReloadJob(CCharacter* chara, uint32_t mask) { PostCharaReloadJob(chara, mask, nullptr); }

void PostCharaReloadJob(CCharacter* chara, uint32_t mask, std::function<void()> onWorker) {
    if (chara == nullptr) return;
    chara->PrepareActiveForLoad();
    const CCharacter::StagingTransform transform = chara->SnapshotTransform();
    // The job holds a bare pointer, so the character must outlive it.
    auto work = [chara, mask, transform, onWorker = std::move(onWorker)](int32_t threadIndex) {
        // Staging is not ready until models and effects are both in place, so a half-loaded set is
        // not marked for commit.
        chara->SetStagingReady(false);
        chara->LoadIntoStaging(mask, transform);
        if (threadIndex >= 0 && onWorker) onWorker();
        // The new models' effects show where the character shows.
        chara->ShowModelEffects();
        chara->SetStagingReady(true);
        // A negative index commits at once and skips onWorker.
        if (threadIndex < 0) chara->CommitLoadedModel();
    };
    JobManager* jobs = JobManager::GetInstance();
    if (jobs == nullptr) {
        // No job manager (tools, tests): the load runs here and the frame's
        // commit swaps it in.
        chara->SetStagingReady(false);
        chara->LoadIntoStaging(mask, transform);
        chara->ShowModelEffects();
        chara->SetStagingReady(true);
        return;
    }
    // Noted before Post, since a worker may start the job as soon as it is queued.
    chara->NoteJobPosted();
    Job job;
    job.work = std::move(work);
    job.type = JobManager::JOB_TYPE_CHARA;
    job.argument = chara;
    job.main_thread = CharaImmediateLoading();
    jobs->Post(std::move(job));
}

void CancelCharaJobs(const CCharacter* chara, bool wait) {
    JobManager* jobs = JobManager::GetInstance();
    if (jobs == nullptr || chara == nullptr) return;
    jobs->CancelJobs(
        [chara](int32_t type, void* argument) { return type == JobManager::JOB_TYPE_CHARA && argument == chara; },
        wait);
}

void CancelCharaJobs(const std::unordered_set<const void*>& charas, bool wait) {
    JobManager* jobs = JobManager::GetInstance();
    if (jobs == nullptr || charas.empty()) return;
    jobs->CancelJobs(
        [&charas](int32_t type, void* argument) {
            // Addresses are only compared here, so one call covers the whole set without touching
            // the characters.
            return type == JobManager::JOB_TYPE_CHARA && charas.contains(argument);
        },
        wait);
}
