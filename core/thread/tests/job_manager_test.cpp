/*
 * Drives the job manager by hand: the tests post jobs, call Update in place of the frame tick and
 * compare what ran, where and in which order with a shared log. The fixture creates the manager on
 * the test thread, which makes that thread the main one and index -1 the mark of a job run there.
 * Jobs that block on a latch hold a worker in its running state, so that state can be checked
 * without sleeping. Results of a worker are read after WaitAllIdle, once nothing can still write
 * to the log.
 */
#include "core/thread/job_manager.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/thread/lock_manager.h"

namespace {

// What the jobs of a test did, in the order they did it.
struct RunLog {
    // Guards the three vectors while jobs append; they grow together, so entry i of each describes
    // the same job. The tests read indexes and threads without it, at points where no job runs.
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<int32_t> indexes;
    std::vector<std::thread::id> threads;

    std::function<void(int32_t)> Work(std::string name) {
        // Keeps a pointer to the log, which must therefore outlive the job.
        return [this, name](int32_t index) {
            std::lock_guard lock(mutex);
            names.push_back(name);
            indexes.push_back(index);
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex);
        return names;
    }
};

// A job that signals when it starts and then waits for the test to let it end.
struct BlockingJob {
    // started tells the test that the worker is inside the job, and release keeps it there until
    // counted down. A latch cannot be reset, so one BlockingJob serves one run.
    std::latch started{1};
    std::latch release{1};
    // Set last, so true means that the job got past the release.
    std::atomic<bool> finished{false};
    std::function<void(int32_t)> Work() {
        return [this](int32_t) {
            started.count_down();
            release.wait();
            finished = true;
        };
    }
};

// Only the addresses matter, as distinct job arguments to select by; the values are not read.
int dummy_a, dummy_b, dummy_c;

class JobManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JobManager::Create());
        manager_ = JobManager::GetInstance();
        ASSERT_NE(manager_, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the workers are stopped and the queued
    // jobs dropped while log_, which the jobs point to, still exists.
    void TearDown() override {
        JobManager::Destroy();
        EXPECT_EQ(JobManager::GetInstance(), nullptr);
    }
    void StartOneWorker() {
        ASSERT_TRUE(manager_->StartThreads(1));
        ASSERT_EQ(manager_->GetThreadCount(), 1u);
    }
    int32_t WorkerState() { return manager_->GetThread(0)->GetState(); }

    JobManager* manager_ = nullptr;
    RunLog log_;
};

TEST_F(JobManagerTest, WithoutWorkersUpdateRunsEveryJobHereInQueueOrder) {
    // SetUp has already created the manager, so a second Create must refuse.
    EXPECT_FALSE(JobManager::Create());
    EXPECT_EQ(manager_->GetJobsPerUpdate(), 1u);
    PostJob(log_.Work("a"), JobManager::JOB_TYPE_CHARA, &dummy_a, false, "a");
    // Empty work must be neither called nor left behind: the log gets three names and the queue
    // ends empty.
    PostJob(nullptr, JobManager::JOB_TYPE_OTHER, nullptr, false, "empty");
    PostJob(log_.Work("b"), JobManager::JOB_TYPE_OTHER, nullptr, true, "b");
    PostJob(log_.Work("c"), JobManager::JOB_TYPE_EFFECT, &dummy_b, false, "c");
    manager_->Update(false);
    // All three run in one Update although the budget is 1, and "a" and "c" run here although they
    // were posted for a worker: with no workers, neither the budget nor the flag holds a job back.
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(log_.indexes, (std::vector<int32_t>{-1, -1, -1}));
    for (auto id : log_.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(manager_->GetQueueSize(), 0u);
}

TEST_F(JobManagerTest, WorkerRunsHandedJobsAndIsSuspendedWhenIdle) {
    StartOneWorker();
    EXPECT_EQ(WorkerState(), JobManager::STATE_SUSPENDED);
    // Suspended counts as idle here, so a fresh worker does not make WaitAllIdle block.
    EXPECT_TRUE(manager_->AreAllIdle());

    manager_->SetJobsPerUpdate(2);
    for (const char* name : {"a", "b", "c"}) {
        PostJob(log_.Work(name), JobManager::JOB_TYPE_OTHER, nullptr, false, name);
    }
    manager_->Update(false);
    EXPECT_EQ(manager_->GetQueueSize(), 1u);  // the budget is two jobs
    manager_->WaitAllIdle();
    // A worker that runs out of jobs stays idle; it takes a later Update to suspend it.
    EXPECT_EQ(WorkerState(), JobManager::STATE_IDLE);
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log_.indexes, (std::vector<int32_t>{0, 0}));
    EXPECT_NE(log_.threads[0], std::this_thread::get_id());

    manager_->Update(false);
    manager_->WaitAllIdle();
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"a", "b", "c"}));
    manager_->Update(false);  // nothing queued: the idle worker is suspended again
    EXPECT_EQ(WorkerState(), JobManager::STATE_SUSPENDED);
}

TEST_F(JobManagerTest, BusyWorkerLeavesJobsQueued) {
    StartOneWorker();
    BlockingJob blocker;
    PostJob(blocker.Work(), JobManager::JOB_TYPE_OTHER, nullptr, false, "block");
    manager_->Update(false);
    // Without this wait the worker might be woken but not yet running, and the state checks below
    // would depend on timing.
    blocker.started.wait();
    EXPECT_TRUE(manager_->GetThread(0)->IsBusy());
    EXPECT_EQ(WorkerState(), JobManager::STATE_RUNNING);
    EXPECT_FALSE(manager_->AreAllIdle());
    EXPECT_EQ(manager_->FindIdleThread(), nullptr);

    // Neither a worker job nor a main-thread job is taken while the worker runs.
    PostJob(log_.Work("worker"), JobManager::JOB_TYPE_OTHER, nullptr, false, "worker");
    manager_->Update(false);
    EXPECT_EQ(manager_->GetQueueSize(), 1u);
    // Selects everything, but without wait it only empties the queue: "worker" goes and the
    // running blocker is left alone. The size of 1 checked below is therefore "main" alone.
    manager_->CancelJobs([](int32_t, void*) { return true; }, false);
    PostJob(log_.Work("main"), JobManager::JOB_TYPE_OTHER, nullptr, true, "main");
    manager_->Update(false);
    EXPECT_EQ(manager_->GetQueueSize(), 1u);
    EXPECT_TRUE(log_.Names().empty());

    blocker.release.count_down();
    manager_->WaitAllIdle();
    // The worker is idle now, so the main-thread job may run, here and with index -1.
    manager_->Update(false);
    EXPECT_EQ(log_.Names(), std::vector<std::string>{"main"});
    EXPECT_EQ(log_.indexes, std::vector<int32_t>{-1});
}

TEST_F(JobManagerTest, MainThreadJobBehindAHandedJobWaitsForTheNextUpdate) {
    StartOneWorker();
    // A budget of 3 has room for both jobs, so "main" stays queued because a worker was given a
    // job in this round, not because the budget ran out.
    manager_->SetJobsPerUpdate(3);
    PostJob(log_.Work("worker"), JobManager::JOB_TYPE_OTHER, nullptr, false, "worker");
    PostJob(log_.Work("main"), JobManager::JOB_TYPE_OTHER, nullptr, true, "main");
    manager_->Update(false);
    EXPECT_EQ(manager_->GetQueueSize(), 1u);
    manager_->WaitAllIdle();
    EXPECT_EQ(log_.Names(), std::vector<std::string>{"worker"});

    manager_->Update(false);
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"worker", "main"}));
    EXPECT_EQ(log_.indexes, (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(log_.threads[1], std::this_thread::get_id());
}

TEST_F(JobManagerTest, RunAllWaitsForTheWorkerThenRunsEverythingHere) {
    StartOneWorker();
    BlockingJob blocker;
    PostJob(blocker.Work(), JobManager::JOB_TYPE_OTHER, nullptr, false, "block");
    manager_->Update(false);
    blocker.started.wait();
    PostJob(log_.Work("a"), JobManager::JOB_TYPE_OTHER, nullptr, false, "a");
    PostJob(log_.Work("b"), JobManager::JOB_TYPE_OTHER, nullptr, true, "b");
    // Update(true) blocks this thread until the worker is done, so another thread has to open the
    // latch; a release placed after the call would never be reached.
    std::thread releaser([&blocker] { blocker.release.count_down(); });
    manager_->Update(true);
    releaser.join();
    // "a" was posted for a worker and the budget is still 1, yet both jobs run here in queue
    // order: run_all sets both limits aside.
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log_.indexes, (std::vector<int32_t>{-1, -1}));
}

TEST_F(JobManagerTest, CancelJobsRemovesSelectedJobsFromEveryQueueKeepingOrder) {
    StartOneWorker();
    manager_->SetJobsPerUpdate(3);
    BlockingJob blocker;
    // The worker gets the blocker and two more; it is held on the first.
    PostJob(blocker.Work(), JobManager::JOB_TYPE_CHARA, &dummy_c, false, "block");
    PostJob(log_.Work("w-a"), JobManager::JOB_TYPE_CHARA, &dummy_a, false, "w-a");
    PostJob(log_.Work("w-b"), JobManager::JOB_TYPE_CHARA, &dummy_b, false, "w-b");
    PostJob(log_.Work("q-a"), JobManager::JOB_TYPE_CHARA, &dummy_a, false, "q-a");
    PostJob(log_.Work("q-b1"), JobManager::JOB_TYPE_CHARA, &dummy_b, false, "q-b1");
    PostJob(log_.Work("q-a-effect"), JobManager::JOB_TYPE_EFFECT, &dummy_a, true, "q-a-e");
    PostJob(log_.Work("q-b2"), JobManager::JOB_TYPE_OTHER, &dummy_b, true, "q-b2");
    // The budget of 3 moves the blocker, "w-a" and "w-b" to the worker and leaves the four "q-"
    // jobs in the main queue.
    manager_->Update(false);
    blocker.started.wait();

    // Both type and argument must match, so "w-a" leaves the worker's queue and "q-a" the main
    // one. "q-a-effect" has the argument but another type, and "q-b1" the type but another
    // argument, so both stay.
    manager_->CancelJobs(
        [](int32_t type, void* argument) {
            return type == JobManager::JOB_TYPE_CHARA && argument == &dummy_a;
        },
        false);
    blocker.release.count_down();
    manager_->WaitAllIdle();
    EXPECT_EQ(log_.Names(), std::vector<std::string>{"w-b"});

    // What is left of the main queue runs in its old order.
    manager_->StartThreads(0);
    // With no worker left, "q-b1" runs here in its turn although it was posted for a worker.
    manager_->Update(false);
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"w-b", "q-b1", "q-a-effect", "q-b2"}));
}

TEST_F(JobManagerTest, CancelJobsWithWaitReturnsOnlyAfterTheRunningSelectedJob) {
    StartOneWorker();
    BlockingJob job;
    PostJob(job.Work(), JobManager::JOB_TYPE_CHARA, &dummy_a, false, "chara");
    manager_->Update(false);
    job.started.wait();
    std::thread releaser([&job] { job.release.count_down(); });
    // The wait applies on the main thread, which this is, and because the running job's argument
    // matches. The latch is opened from the other thread, as this one may be blocked in the call.
    manager_->CancelJobs([](int32_t, void* argument) { return argument == &dummy_a; }, true);
    EXPECT_TRUE(job.finished);
    releaser.join();
}

TEST_F(JobManagerTest, ScopedContainerLockWaitsForRunningJobs) {
    ASSERT_TRUE(LockManager::Create());
    StartOneWorker();
    BlockingJob job;
    PostJob(job.Work(), JobManager::JOB_TYPE_OTHER, nullptr, false, "job");
    manager_->Update(false);
    job.started.wait();
    std::thread releaser([&job] { job.release.count_down(); });
    {
        // The inner scope leaves the container section before LockManager::Destroy, which requires
        // that no thread holds one.
        ScopedContainerLock lock;
        EXPECT_TRUE(job.finished);
        EXPECT_TRUE(manager_->AreAllIdle());
    }
    releaser.join();
    LockManager::Destroy();
}

TEST_F(JobManagerTest, AJobTakingScopedContainerLockDoesNotWaitForItself) {
    ASSERT_TRUE(LockManager::Create());
    StartOneWorker();
    std::atomic<bool> locked{false};
    PostJob(
        [&locked](int32_t) {
            // Waiting for idle workers skips the calling one; otherwise this job would wait for
            // its own end and the test would hang.
            ScopedContainerLock lock;
            locked = true;
        },
        JobManager::JOB_TYPE_OTHER, nullptr, false, "job");
    manager_->Update(false);
    // Also keeps locked and the lock manager alive until the job has left its guard.
    manager_->WaitAllIdle();
    EXPECT_TRUE(locked);
    LockManager::Destroy();
}

TEST_F(JobManagerTest, SortQueueIsStable) {
    struct Item {
        const char* name;
        int32_t type;
    };
    // The digit in a name is the posting order within its type. The comparator looks at the type
    // alone, so "o1" before "o2" in the result comes from stability and not from the comparison.
    const Item items[] = {{"o1", 2}, {"e1", 1}, {"c1", 0}, {"o2", 2}, {"c2", 0}, {"e2", 1}};
    for (const Item& item : items) {
        PostJob(log_.Work(item.name), item.type, nullptr, true, item.name);
    }
    manager_->SortQueue([](const Job& a, const Job& b) { return a.type < b.type; });
    manager_->Update(false);
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"c1", "c2", "e1", "e2", "o1", "o2"}));
}

TEST_F(JobManagerTest, StartThreadsReplacesTheWorkers) {
    StartOneWorker();
    // This shared pointer keeps the old worker object alive after the manager lets go of it, so
    // that its stopped thread can be checked.
    auto first = manager_->GetThread(0);
    ASSERT_TRUE(manager_->StartThreads(3));
    ASSERT_EQ(manager_->GetThreadCount(), 3u);
    EXPECT_FALSE(first->HasThread());  // the old worker was stopped
    for (size_t i = 0; i < 3; ++i) {
        auto worker = manager_->GetThread(i);
        EXPECT_EQ(worker->GetIndex(), static_cast<int32_t>(i));
        EXPECT_EQ(worker->GetState(), JobManager::STATE_SUSPENDED);
        EXPECT_TRUE(worker->HasThread());
    }
    // All three are suspended, which counts as idle, and the search returns the lowest index.
    EXPECT_EQ(manager_->FindIdleThread(), manager_->GetThread(0).get());
}

TEST_F(JobManagerTest, PushDropsJobsWithoutWorkOrThread) {
    // Start is not called, so the worker has no thread and refuses even a job that has work.
    JobManager::Thread unstarted(&manager_->GetLock(), 0);
    unstarted.Push(Job{log_.Work("x"), JobManager::JOB_TYPE_OTHER, nullptr, false});
    EXPECT_EQ(unstarted.GetQueueSize(), 0u);

    StartOneWorker();
    auto worker = manager_->GetThread(0);
    // Push and GetQueueSize need the manager's lock. The guard ends with the test body, before
    // TearDown destroys the manager that owns the lock.
    vanta::vntScopedLock guard(manager_->GetLock());
    worker->Push(Job{nullptr, JobManager::JOB_TYPE_OTHER, nullptr, false});
    EXPECT_EQ(worker->GetQueueSize(), 0u);
    // A dropped job must not resume the worker; the accepted one below does.
    EXPECT_EQ(worker->GetState(), JobManager::STATE_SUSPENDED);
    worker->Push(Job{log_.Work("x"), JobManager::JOB_TYPE_OTHER, nullptr, false});
    EXPECT_EQ(worker->GetQueueSize(), 1u);
    EXPECT_EQ(worker->GetState(), JobManager::STATE_IDLE);  // resumed, not yet woken
}

// Stands outside the fixture because it destroys the manager midway and goes on without one. The
// token's use count shows when the job's work is destroyed, which the ran flag alone could not
// tell.
TEST(JobManagerLifetime, DestroyDropsQueuedJobsUnrunAndPostJobNeedsAManager) {
    auto token = std::make_shared<int>(0);
    bool ran = false;
    ASSERT_TRUE(JobManager::Create());
    ASSERT_TRUE(JobManager::GetInstance()->StartThreads(1));
    EXPECT_TRUE(PostJob([token, &ran](int32_t) { ran = true; }, JobManager::JOB_TYPE_OTHER,
                        nullptr, false, "kept"));
    // One reference is the test's and one belongs to the queued work. No Update follows, so the
    // job is not handed to the worker.
    EXPECT_EQ(token.use_count(), 2);
    JobManager::Destroy();
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1);  // the work was destroyed
    EXPECT_EQ(JobManager::GetInstance(), nullptr);

    // With the manager gone the job is refused and dropped, not kept for a later manager.
    EXPECT_FALSE(PostJob([&ran](int32_t) { ran = true; }, JobManager::JOB_TYPE_OTHER, nullptr,
                         true, "orphan"));
    EXPECT_FALSE(ran);
}

}  // namespace
