// Memory stream writes that grow the buffer as they go.
// bench-deps: core_stream
#include <benchmark/benchmark.h>

#include "core/stream/mem_stream.h"

namespace {

// Each iteration builds a new stream starting from 0, so the timings cover construction, the
// growth of the buffer and its release as well as the writes. The fixed-width case reports bytes,
// 4 per value, while the formatted case reports items, 1000 lines per iteration.
void BM_PutU32Growing(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        vanta::vntMemStream stream(0);
        for (uint32_t i = 0; i < count; ++i) stream.PutU32(i);
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.SetBytesProcessed(state.iterations() * count * 4);
}
BENCHMARK(BM_PutU32Growing)->Arg(1 << 10)->Arg(1 << 16);

void BM_PrintfLines(benchmark::State& state) {
    for (auto _ : state) {
        vanta::vntMemStream stream(0);
        for (int i = 0; i < 1000; ++i) stream.Printf("key%d = %d\n", i, i * 7);
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PrintfLines);

}  // namespace
