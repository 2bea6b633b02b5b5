// Job dispatch: posting, ordering and handing jobs to a worker.
// bench-deps: core_thread
#include <benchmark/benchmark.h>

#include <atomic>

#include "core/thread/job_manager.h"

namespace {

// Ties the one global manager to a benchmark's scope, so that each benchmark starts with a new
// manager and its own number of workers, and early exits still destroy it.
struct ManagerScope {
    explicit ManagerScope(size_t workers) {
        JobManager::Create();
        JobManager::GetInstance()->StartThreads(workers);
    }
    ~ManagerScope() { JobManager::Destroy(); }
};

// Jobs run on the calling thread (no workers).
void BM_PostAndRunHere(benchmark::State& state) {
    ManagerScope scope(0);
    JobManager* manager = JobManager::GetInstance();
    const auto jobs = static_cast<int>(state.range(0));
    // A plain counter is enough because the jobs run on this thread; BM_HandToWorker needs an
    // atomic one.
    int64_t runs = 0;
    for (auto _ : state) {
        for (int i = 0; i < jobs; ++i) {
            PostJob([&runs](int32_t) { ++runs; }, JobManager::JOB_TYPE_OTHER, nullptr, false, "bench");
        }
        manager->Update(false);
    }
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_PostAndRunHere)->Arg(1)->Arg(200);

// Jobs handed to one worker within the budget, then waited for.
void BM_HandToWorker(benchmark::State& state) {
    ManagerScope scope(1);
    JobManager* manager = JobManager::GetInstance();
    const auto jobs = static_cast<int>(state.range(0));
    // The budget equals the batch size, so a single Update can hand over all the jobs just posted.
    manager->SetJobsPerUpdate(static_cast<uint32_t>(jobs));
    std::atomic<int64_t> runs{0};
    for (auto _ : state) {
        for (int i = 0; i < jobs; ++i) {
            PostJob([&runs](int32_t) { ++runs; }, JobManager::JOB_TYPE_CHARA, nullptr, false, "bench");
        }
        manager->Update(false);
        manager->WaitAllIdle();
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_HandToWorker)->Arg(1)->Arg(40);

// The per-frame stable sort of a queue of character jobs.
void BM_SortQueue(benchmark::State& state) {
    ManagerScope scope(0);
    JobManager* manager = JobManager::GetInstance();
    static int objects[256];
    for (int i = 0; i < 256; ++i) {
        // 97 and 256 share no factor, so the 256 jobs get 256 different addresses in scattered
        // order: elements 0, 97, 194, 35 and so on. All lie in one array, which gives comparing
        // them a defined order.
        PostJob(nullptr, i % 3, &objects[(i * 97) % 256], false, "bench");
    }
    for (auto _ : state) {
        manager->SortQueue([](const Job& a, const Job& b) {
            if (a.type != b.type) return a.type < b.type;
            return a.argument < b.argument;
        });
        // Sorting by descending argument alone undoes the order by type, so the first sort of the
        // next iteration doesn't find its work already done.
        manager->SortQueue([](const Job& a, const Job& b) { return a.argument > b.argument; });
    }
}
BENCHMARK(BM_SortQueue);

}  // namespace
