// bench-deps: nmw
// Pool arrays: allocation and release stay constant time however full the
// pool is, and a walk costs one step per element in use.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/nmw_started.h"
#include "nmw/core.h"
#include "nmw/task.h"

namespace {

void BM_PoolAllocFree(benchmark::State& state) {
    NmwStarted started;
    const int count = static_cast<int>(state.range(0));
    const int index = init_array(64, count, "bench");
    // Fill all but one element so each round works on a nearly full pool.
    std::vector<void*> held;
    for (int i = 0; i + 1 < count; ++i) held.push_back(nmw_array_alloc(index));
    for (auto _ : state) {
        void* e = nmw_array_alloc(index);
        benchmark::DoNotOptimize(e);
        nmw_array_free(index, e);
    }
    nmw_end_array(index);
}
BENCHMARK(BM_PoolAllocFree)->Arg(16)->Arg(1000)->Arg(100000);

void BM_PoolWalk(benchmark::State& state) {
    NmwStarted started;
    const int count = static_cast<int>(state.range(0));
    const int index = init_array(64, count, "bench");
    for (int i = 0; i < count; ++i) nmw_array_alloc(index);
    for (auto _ : state) {
        int n = 0;
        for (void* e = nmw_array_first(index); e != nullptr; e = nmw_array_next(index, e)) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * count);
    nmw_end_array(index);
}
BENCHMARK(BM_PoolWalk)->Arg(1000);

}  // namespace
