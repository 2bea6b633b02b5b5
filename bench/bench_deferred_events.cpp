// Posting into the deferred event queue: a post into an empty pool, and the
// worst case of the free-slot scan with only the last slot free.
// bench-deps: services_log
#include <benchmark/benchmark.h>

#include <cstdint>

#include "services/log/deferred_event_queue.h"

namespace {

void BM_PostAndFinish(benchmark::State& state) {
    DeferredEventQueue queue;
    uint8_t data[64] = {};
    for (auto _ : state) {
        queue.Post(1, data, sizeof data, 0);
        queue.Finish(queue.Front());
    }
}
BENCHMARK(BM_PostAndFinish);

void BM_PostIntoLastFreeSlot(benchmark::State& state) {
    DeferredEventQueue queue;
    uint8_t data[64] = {};
    for (int i = 0; i < kDeferredEventSlots; ++i) queue.Post(1, data, sizeof data, 0);
    DeferredEvent* last = queue.Front();
    while (DeferredEvent* next = queue.Next(last)) last = next;
    queue.Finish(last);
    // The only free slot is the last one: every post scans the whole pool
    // and lands there again.
    for (auto _ : state) {
        queue.Post(1, data, sizeof data, 0);
        state.PauseTiming();
        queue.Finish(last);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostIntoLastFreeSlot);

}  // namespace
