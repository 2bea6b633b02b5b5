#pragma once
// Measures one figure as a ratio in a single run: each benchmark iteration
// runs our side and then the reference side once, timing each on its own, so
// a loaded machine slows both alike. Reports "ratio", the reference's time
// over ours (1 is as fast as the reference, above 1 faster), and each side's
// mean time per run in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>

template <class Ours, class Reference>
void MeasureInterleavedRatio(benchmark::State& state, Ours&& ours, Reference&& reference) {
    using Clock = std::chrono::steady_clock;
    Clock::duration ours_time{};
    Clock::duration reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!ours()) {
            state.SkipWithError("our side failed");
            return;
        }
        const auto t1 = Clock::now();
        if (!reference()) {
            state.SkipWithError("reference side failed");
            return;
        }
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    const double runs = static_cast<double>(state.iterations());
    const auto micros = [runs](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / runs;
    };
    state.counters["ratio"] = micros(reference_time) / micros(ours_time);
    state.counters["ours_us"] = micros(ours_time);
    state.counters["reference_us"] = micros(reference_time);
}
