#pragma once
// The job manager: work posted from any thread, handed to worker threads once
// per frame within a budget, or run on the main thread while every worker is idle.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/thread/lock_object.h"

struct Job;
// Selects jobs by (type, argument) for cancelling.
using JobPredicate = std::function<bool(int32_t type, void* argument)>;
// Orders the main queue: true when job a runs before job b.
using JobComparator = std::function<bool(const Job& a, const Job& b)>;

class JobManager {
public:
    enum TYPE : int32_t {
        JOB_TYPE_CHARA = 0,   // argument: the character
        JOB_TYPE_EFFECT = 1,  // argument: the effect instance
        JOB_TYPE_OTHER = 2,   // everything else
    };

    enum ThreadState : int32_t {
        STATE_IDLE = 0,
        STATE_WOKEN = 1,
        STATE_RUNNING = 2,
        STATE_SUSPENDED = 3,
        STATE_STOP = 4,
    };

    class Thread;

    // Creates the manager once (false when it exists) and records the calling
    // thread as the main thread.
    static bool Create();
    static JobManager* GetInstance();
    // Waits for the workers, stops them, drops the queued jobs unrun and
    // releases the manager.
    static void Destroy();

    // Replaces all workers by n new ones, created suspended. False at the first
    // worker that cannot be started; the ones started before stay.
    bool StartThreads(size_t n);

    // Appends a job to the main queue.
    void Post(Job job);
    // One dispatch round, called once per frame by the frame tick.
    void Update(bool run_all);
    // Removes queued jobs selected by the predicate from every queue. With wait,
    // on the main thread, first waits for a worker busy with a selected job.
    void CancelJobs(const JobPredicate& predicate, bool wait);

    // Returns when every worker but the calling one is idle or suspended.
    void WaitAllIdle();
    bool AreAllIdle();
    Thread* FindIdleThread();

    // Stable sort of the main queue (under the manager's lock).
    void SortQueue(const JobComparator& comparator);
    void SetJobsPerUpdate(uint32_t n);
    uint32_t GetJobsPerUpdate();

    // The lock guarding the main queue and every worker's queue.
    vanta::vntCriticalSection& GetLock() { return lock_; }
    size_t GetQueueSize();
    size_t GetThreadCount();
    std::shared_ptr<Thread> GetThread(size_t index);
    bool IsMainThread() const { return std::this_thread::get_id() == main_thread_; }

    JobManager();
    ~JobManager();
    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

private:
    std::vector<std::shared_ptr<Thread>> SnapshotWorkers();
    void ReleaseWorkers();

    std::vector<std::shared_ptr<Thread>> workers_;
    std::list<Job> queue_;
    vanta::vntCriticalSection lock_;
    std::thread::id main_thread_;
    uint32_t jobs_per_update_ = 1;
};

struct Job {
    // Runs with the worker's index, or -1 on the calling thread.
    std::function<void(int32_t thread_index)> work;
    int32_t type = JobManager::JOB_TYPE_OTHER;
    // Used for ordering and cancelling only, never dereferenced here.
    void* argument = nullptr;
    bool main_thread = true;
};

// One worker thread with its own queue. Idle and suspended workers block;
// a suspended one runs nothing until the manager resumes or wakes it.
class JobManager::Thread {
public:
    Thread(vanta::vntCriticalSection* manager_lock, int32_t index);
    ~Thread();  // stops the thread
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread in the suspended state (stopping a running one first).
    bool Start();
    // Stop sequence: resume, wait until idle, ask to stop, wait for the end.
    void Stop();
    // Appends a job to this worker's queue (call with the manager's lock held);
    // a job without work, or a worker without a thread, drops the job.
    void Push(Job job);

    // Manager-side transitions.
    void Suspend();  // idle -> suspended
    void Resume();   // suspended -> idle
    void Wake();     // idle or suspended -> woken
    void WaitUntilIdle();     // until idle or suspended
    void WaitUntilNotBusy();

    int32_t GetState() const { return state_.load(); }
    bool IsIdle() const;  // idle or suspended
    bool IsBusy() const { return busy_.load(); }
    bool HasThread() const { return thread_.joinable(); }
    bool IsCurrentThread() const { return thread_id_.load() == std::this_thread::get_id(); }
    int32_t GetIndex() const { return index_; }
    // Call with the manager's lock held.
    size_t GetQueueSize() const { return queue_.size(); }
    const Job& GetCurrentJob() const { return current_; }
    std::list<Job>& Queue() { return queue_; }

private:
    void Run();
    void SetState(int32_t state);
    bool ExchangeStateIf(int32_t expected, int32_t state);

    vanta::vntCriticalSection* manager_lock_;
    int32_t index_;
    std::thread thread_;
    std::atomic<std::thread::id> thread_id_{};  // readable from any thread
    std::atomic<int32_t> state_{STATE_SUSPENDED};
    std::atomic<bool> busy_{false};
    std::list<Job> queue_;
    Job current_;
    std::mutex signal_mutex_;
    std::condition_variable signal_;
};

// Posts a job to the manager's main queue; the label names the job for
// readers of the code and is not kept. False (the job dropped) without a manager.
bool PostJob(std::function<void(int32_t)> work, int32_t type, void* argument, bool main_thread,
             const char* label);
