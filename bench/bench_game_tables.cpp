// Loading a game data table through the shared reader: a 2,000-row table of
// 24 columns (three texts, the rest numbers), as the largest tables are, in
// ASCII and in code page 932 text; and a keyed lookup in the loaded map.
// bench-deps: data
#include <benchmark/benchmark.h>

#include <string>

#include "core/fs/code_page.h"
#include "data/chip_tables.h"

namespace {

std::string ChipTable(bool japanese) {
    const std::string name = japanese ? "\x83\x60\x83\x62\x83\x76" : "Chip";
    std::string text = "# chips\r\n";
    for (int i = 1; i <= 2000; ++i) {
        text += std::to_string(i) + "," + std::to_string(i) + "," + name + std::to_string(i);
        for (int column = 3; column < 23; ++column) text += "," + std::to_string(i * column);
        text += "," + name + " text of the chip\r\n";
    }
    return text;
}

void LoadChips(benchmark::State& state, bool japanese) {
    SetClientCodePage(932);
    const std::string text = ChipTable(japanese);
    for (auto _ : state) {
        CChipContainer chips;
        benchmark::DoNotOptimize(chips.Load(text.data(), text.size(), 932));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadTableAscii(benchmark::State& state) { LoadChips(state, false); }
void BM_LoadTableCp932(benchmark::State& state) { LoadChips(state, true); }

void BM_FindGauge(benchmark::State& state) {
    std::string text;
    for (int i = 1; i <= 2000; ++i) text += std::to_string(i) + ",1,2,3\n";
    CChipAmountGageContainer gauges;
    gauges.Load(text.data(), text.size(), 932);
    int32_t id = 0;
    for (auto _ : state) {
        id = id % 2000 + 1;
        benchmark::DoNotOptimize(gauges.Find(id));
    }
}

}  // namespace

BENCHMARK(BM_LoadTableAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTableCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindGauge);
