// Loading the text table from a csv text of 100,000 rows (rows per second),
// in code page 932 with Japanese texts and escapes, and the formatted lookup.
// bench-deps: core_text
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/fs/code_page.h"
#include "core/text/text_table.h"

namespace {

constexpr int kRows = 100000;

// Keys like the client's, texts of ASCII and Shift-JIS kana with a comma and
// a line-feed escape, and a comment every 1,000 rows.
const std::string& SampleTable() {
    static const std::string text = [] {
        std::string s;
        char row[160];
        for (int i = 0; i < kRows; ++i) {
            if (i % 1000 == 0) s += "#section\r\n";
            std::snprintf(row, sizeof row,
                          "GAME_WINDOW_TEXT_%06d,\"Item %d, \x82\xa0\x82\xa2\x82\xa4$r\x83\x4A\x83\x4C line\",%d\r\n",
                          i, i, i % 7);
            s += row;
        }
        return s;
    }();
    return text;
}

void BM_TextTableLoad(benchmark::State& state) {
    SetClientCodePage(932);
    const std::string& text = SampleTable();
    CTextTable table;
    for (auto _ : state) {
        bool ok = table.Load(text.data(), text.size());
        benchmark::DoNotOptimize(ok);
    }
    if (table.Size() != static_cast<size_t>(kRows)) state.SkipWithError("rows missing from the table");
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextTableLoad)->Unit(benchmark::kMillisecond);

void BM_LookupTextF(benchmark::State& state) {
    SetClientCodePage(932);
    const std::string& text = SampleTable();
    GetTextTable().Load(text.data(), text.size());
    int i = 0;
    for (auto _ : state) {
        const std::u16string& found = LookupTextF("GAME_WINDOW_TEXT_%06d", i);
        benchmark::DoNotOptimize(found.data());
        i = (i + 7919) % kRows;
    }
    GetTextTable().Clear();
}
BENCHMARK(BM_LookupTextF);

}  // namespace
