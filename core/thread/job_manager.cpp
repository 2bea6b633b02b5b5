/*
 * Runs queued jobs on worker threads or on the thread that calls Update. Posting only appends to
 * the shared queue; Update takes jobs from its front, hands them to an idle worker and wakes it,
 * and the worker drains its own queue before it turns idle again. The manager's lock guards the
 * shared queue and the workers' queues, while each worker's signal mutex covers its state changes.
 * Waiting for a running worker to turn idle has to happen without the manager's lock, since the
 * worker needs it to drain.
 */
#include "core/thread/job_manager.h"

#include <system_error>
#include <utility>

#include "core/thread/singleton.h"

namespace {

SharedSingleton<JobManager>& JobManagerSingleton() {
    static SharedSingleton<JobManager> singleton;
    return singleton;
}

// The index -1 tells a job that it runs on no worker.
void RunOnCallingThread(Job& job) {
    if (job.work) job.work(-1);
}

}  // namespace

// ---- JobManager::Thread ----

JobManager::Thread::Thread(vanta::vntCriticalSection* manager_lock, int32_t index)
    : manager_lock_(manager_lock), index_(index) {}

// Destroying a std::thread that is still joinable ends the process, so it is joined first.
JobManager::Thread::~Thread() { Stop(); }

bool JobManager::Thread::Start() {
    Stop();
    // Set before the thread exists, so that Run does not find the STATE_STOP of an earlier Stop
    // and return at once.
    SetState(STATE_SUSPENDED);
    try {
        thread_ = std::thread([this] { Run(); });
        thread_id_.store(thread_.get_id());
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Resume turns a suspended worker idle so that the wait can end; a woken or running one finishes
// its queue first. It must not be called from the worker's own job, which would wait for itself.
void JobManager::Thread::Stop() {
    if (!thread_.joinable()) return;
    Resume();
    {
        std::unique_lock lock(signal_mutex_);
        signal_.wait(lock, [this] { return state_.load() == STATE_IDLE; });
        // Still under the mutex of the wait, so no Wake can slip in between the idle test and the
        // stop.
        state_.exchange(STATE_STOP);
    }
    signal_.notify_all();
    thread_.join();
    thread_id_.store(std::thread::id{});
}

// The caller holds the manager's lock, which guards queue_, and picks a worker that is idle or
// suspended: a running one could not turn idle without that lock. The job lies in the queue until
// Wake.
void JobManager::Thread::Push(Job job) {
    if (!job.work || !thread_.joinable()) return;
    Resume();
    {
        std::unique_lock lock(signal_mutex_);
        signal_.wait(lock, [this] { return state_.load() == STATE_IDLE; });
    }
    queue_.push_back(std::move(job));
}

void JobManager::Thread::Suspend() { ExchangeStateIf(STATE_IDLE, STATE_SUSPENDED); }

void JobManager::Thread::Resume() { ExchangeStateIf(STATE_SUSPENDED, STATE_IDLE); }

void JobManager::Thread::Wake() {
    if (!ExchangeStateIf(STATE_IDLE, STATE_WOKEN)) ExchangeStateIf(STATE_SUSPENDED, STATE_WOKEN);
}

bool JobManager::Thread::IsIdle() const {
    const int32_t state = state_.load();
    return state == STATE_IDLE || state == STATE_SUSPENDED;
}

void JobManager::Thread::WaitUntilIdle() {
    std::unique_lock lock(signal_mutex_);
    signal_.wait(lock, [this] { return IsIdle(); });
}

void JobManager::Thread::WaitUntilNotBusy() {
    std::unique_lock lock(signal_mutex_);
    signal_.wait(lock, [this] { return !busy_.load(); });
}

void JobManager::Thread::SetState(int32_t state) {
    {
        // The state is atomic, yet it changes under the mutex: otherwise a waiter could test the
        // old value, miss the notification and sleep on.
        std::lock_guard lock(signal_mutex_);
        state_.exchange(state);
    }
    signal_.notify_all();
}

bool JobManager::Thread::ExchangeStateIf(int32_t expected, int32_t state) {
    bool changed;
    {
        std::lock_guard lock(signal_mutex_);
        changed = state_.compare_exchange_strong(expected, state);
    }
    if (changed) signal_.notify_all();
    return changed;
}

void JobManager::Thread::Run() {
    for (;;) {
        {
            std::unique_lock lock(signal_mutex_);
            signal_.wait(lock, [this] {
                const int32_t state = state_.load();
                return state == STATE_WOKEN || state == STATE_STOP;
            });
            if (state_.load() == STATE_STOP) return;
        }
        SetState(STATE_RUNNING);
        manager_lock_->Lock();
        while (!queue_.empty()) {
            current_ = std::move(queue_.front());
            queue_.pop_front();
            // Busy is raised before the lock is left, so a canceller holding the
            // lock never misses a job that is about to run.
            busy_.store(true);
            manager_lock_->Unlock();
            current_.work(index_);
            // Frees what the job captured before busy falls, so a canceller that waited knows
            // those objects are released too.
            current_.work = nullptr;
            {
                std::lock_guard lock(signal_mutex_);
                busy_.store(false);
            }
            signal_.notify_all();
            manager_lock_->Lock();
        }
        manager_lock_->Unlock();
        SetState(STATE_IDLE);
    }
}

// ---- JobManager ----

JobManager::JobManager() : main_thread_(std::this_thread::get_id()) {}

JobManager::~JobManager() { ReleaseWorkers(); }

bool JobManager::Create() {
    if (JobManagerSingleton().Get() != nullptr) return false;
    return JobManagerSingleton().Install(std::make_shared<JobManager>());
}

JobManager* JobManager::GetInstance() { return JobManagerSingleton().Get(); }

// Jobs still in the shared queue are dropped without running. The workers are joined before the
// manager is released because they lock through a pointer into it.
void JobManager::Destroy() {
    JobManager* manager = JobManagerSingleton().Get();
    if (manager == nullptr) return;
    manager->WaitAllIdle();
    manager->ReleaseWorkers();
    {
        vanta::vntScopedLock guard(manager->lock_);
        manager->queue_.clear();
    }
    JobManagerSingleton().Release();
}

// The copied references keep the workers alive while a caller waits on them without the lock.
// AreAllIdle gets here from Update with the lock already held, so the lock must be re-entrant.
std::vector<std::shared_ptr<JobManager::Thread>> JobManager::SnapshotWorkers() {
    vanta::vntScopedLock guard(lock_);
    return workers_;
}

void JobManager::ReleaseWorkers() {
    std::vector<std::shared_ptr<Thread>> old;
    {
        vanta::vntScopedLock guard(lock_);
        old.swap(workers_);
    }
    // Stopped outside the lock: a worker still draining needs it. Stopped
    // explicitly, as someone else may still hold a reference to the worker.
    for (auto& worker : old) worker->Stop();
    old.clear();
}

// When a thread fails to start, those before it are kept: if the third of four fails, two workers
// serve and the result is false. With n 0 there are no workers, and Update runs every job itself.
bool JobManager::StartThreads(size_t n) {
    WaitAllIdle();
    ReleaseWorkers();
    std::vector<std::shared_ptr<Thread>> started;
    started.reserve(n);
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        auto worker = std::make_shared<Thread>(&lock_, static_cast<int32_t>(i));
        if (!worker->Start()) {
            ok = false;
            break;
        }
        started.push_back(std::move(worker));
    }
    vanta::vntScopedLock guard(lock_);
    workers_ = std::move(started);
    return ok;
}

void JobManager::Post(Job job) {
    vanta::vntScopedLock guard(lock_);
    queue_.push_back(std::move(job));
}

void JobManager::Update(bool run_all) {
    // Waiting happens before the lock is taken: a worker draining its queue
    // needs the lock for every job it takes out.
    if (run_all) WaitAllIdle();
    vanta::vntScopedLock guard(lock_);
    if (workers_.empty()) run_all = true;

    if (!queue_.empty()) {
        if (run_all) {
            std::list<Job> jobs;
            // The list is taken out first, so a job posted by one of these jobs waits for the next
            // Update.
            jobs.swap(queue_);
            for (Job& job : jobs) RunOnCallingThread(job);
        } else {
            bool handed = false;
            for (uint32_t i = 0; i < jobs_per_update_ && !queue_.empty(); ++i) {
                if (!queue_.front().main_thread) {
                    // Push leaves the worker idle until the Wake below, so the next round finds
                    // the same one: three jobs in a row go to the first idle worker, which runs
                    // them in order.
                    Thread* worker = FindIdleThread();
                    if (!worker) return;
                    Job job = std::move(queue_.front());
                    queue_.pop_front();
                    worker->Push(std::move(job));
                    handed = true;
                } else {
                    if (handed) break;
                    // A main-thread job is a barrier: it stays at the front until the workers have
                    // finished what was handed out before it, and the jobs behind it wait as well.
                    if (!AreAllIdle()) return;
                    Job job = std::move(queue_.front());
                    queue_.pop_front();
                    RunOnCallingThread(job);
                }
            }
            if (handed) {
                for (auto& worker : workers_) {
                    if (worker->GetQueueSize() != 0) worker->Wake();
                }
            }
        }
    }

    for (auto& worker : workers_) {
        // Only idle workers are suspended; one just woken keeps its state, as Suspend expects
        // STATE_IDLE.
        if (worker->HasThread()) worker->Suspend();
    }
}

void JobManager::CancelJobs(const JobPredicate& predicate, bool wait) {
    vanta::vntScopedLock guard(lock_);
    auto selected = [&predicate](const Job& job) { return predicate(job.type, job.argument); };
    for (auto& worker : workers_) {
        // Waiting with the lock held cannot block the worker, which lowers busy before it asks for
        // the lock again. Off the main thread, or without wait, a matching job that is already
        // running carries on, and only queued ones are removed.
        if (wait && IsMainThread() && worker->IsBusy() && selected(worker->GetCurrentJob())) {
            worker->WaitUntilNotBusy();
        }
        worker->Queue().remove_if(selected);
    }
    queue_.remove_if(selected);
}

void JobManager::WaitAllIdle() {
    // The workers are listed anew after each wait, as the set or their states may have changed
    // meanwhile.
    for (;;) {
        std::shared_ptr<Thread> busy;
        for (auto& worker : SnapshotWorkers()) {
            // A job waiting for the workers does not wait for its own.
            if (!worker->IsIdle() && !worker->IsCurrentThread()) {
                busy = worker;
                break;
            }
        }
        if (!busy) return;
        busy->WaitUntilIdle();
    }
}

bool JobManager::AreAllIdle() {
    for (auto& worker : SnapshotWorkers()) {
        if (!worker->IsIdle()) return false;
    }
    return true;
}

// The plain pointer is good only while the caller holds the lock, which keeps the worker in
// workers_.
JobManager::Thread* JobManager::FindIdleThread() {
    vanta::vntScopedLock guard(lock_);
    for (auto& worker : workers_) {
        if (worker->IsIdle()) return worker.get();
    }
    return nullptr;
}

void JobManager::SortQueue(const JobComparator& comparator) {
    vanta::vntScopedLock guard(lock_);
    queue_.sort(comparator);  // list sort is stable
}

void JobManager::SetJobsPerUpdate(uint32_t n) {
    vanta::vntScopedLock guard(lock_);
    jobs_per_update_ = n;
}

uint32_t JobManager::GetJobsPerUpdate() {
    vanta::vntScopedLock guard(lock_);
    return jobs_per_update_;
}

size_t JobManager::GetQueueSize() {
    vanta::vntScopedLock guard(lock_);
    return queue_.size();
}

size_t JobManager::GetThreadCount() {
    vanta::vntScopedLock guard(lock_);
    return workers_.size();
}

std::shared_ptr<JobManager::Thread> JobManager::GetThread(size_t index) {
    vanta::vntScopedLock guard(lock_);
    return index < workers_.size() ? workers_[index] : nullptr;
}

// Nothing is woken here; the job starts from a later Update. The work receives only the thread
// index, while type and argument let CancelJobs pick it out. Without a manager the job is
// discarded and the result is false.
bool PostJob(std::function<void(int32_t)> work, int32_t type, void* argument, bool main_thread,
             const char* /*label*/) {
    JobManager* manager = JobManager::GetInstance();
    if (!manager) return false;
    manager->Post(Job{std::move(work), type, argument, main_thread});
    return true;
}
