// bench-deps: nmw
// Search indexes: a lookup or an insert-and-delete costs one hash and one
// chain walk, so with entries spread over the buckets the time per operation
// stays flat as the index fills; with one bucket it grows with the chain.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/nmw_started.h"
#include "nmw/core.h"
#include "nmw/search.h"

namespace {

// range(0): entries held; range(1): buckets.
void BM_IntSearchGet(benchmark::State& state) {
    NmwStarted started;
    const int count = static_cast<int>(state.range(0));
    const int si = nmw_int_search_init(static_cast<int>(state.range(1)), count, "bench");
    for (int i = 0; i < count; ++i) nmw_int_search_set(si, i * 7, i);
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nmw_int_search_get(si, key * 7));
        if (++key == count) key = 0;
    }
    nmw_search_end(si);
}
BENCHMARK(BM_IntSearchGet)->Args({1000, 1024})->Args({100000, 65536})->Args({1000, 1});

void BM_IntSearchSetDelete(benchmark::State& state) {
    NmwStarted started;
    const int count = static_cast<int>(state.range(0));
    const int si = nmw_int_search_init(static_cast<int>(state.range(1)), count + 1, "bench");
    for (int i = 0; i < count; ++i) nmw_int_search_set(si, i, i);
    for (auto _ : state) {
        nmw_int_search_set(si, -1, 1);
        nmw_int_search_delete(si, -1);
    }
    nmw_search_end(si);
}
BENCHMARK(BM_IntSearchSetDelete)->Args({1000, 1024})->Args({100000, 65536});

void BM_StrSearchGet(benchmark::State& state) {
    NmwStarted started;
    const int count = static_cast<int>(state.range(0));
    const int ss = nmw_str_search_init(static_cast<int>(state.range(1)), count, "bench");
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("account-" + std::to_string(i * 7919));
    for (int i = 0; i < count; ++i) nmw_str_search_set(ss, keys[static_cast<size_t>(i)].c_str(), i);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nmw_str_search_get(ss, keys[k].c_str()));
        if (++k == keys.size()) k = 0;
    }
    nmw_search_end(ss);
}
BENCHMARK(BM_StrSearchGet)->Args({1000, 1024})->Args({100000, 65536});

}  // namespace
