// Code page 932 to UTF-16: the client's table conversion beside the
// platform's code-page conversion (iconv with replacement of bad sequences
// and the repacking into UTF-16 text) and beside the C library's iconv(3)
// itself on one open descriptor, in bytes of input per second.
// bench-deps: core_memory platform_text
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "core/memory/cp932.h"
#include "platform/text/code_page.h"

namespace {

// About 1 MB of mixed text: ASCII, half-width katakana, hiragana and kanji.
const std::string& SampleText() {
    static const std::string text = [] {
        std::string s;
        uint32_t seed = 1;
        while (s.size() < (1u << 20)) {
            seed = seed * 1103515245u + 12345u;
            switch ((seed >> 16) % 4) {
                case 0: s += "Tarrowmere 123 "; break;
                case 1: s += "\xB1\xB2\xB3"; break;
                case 2: s += "\x82\xA0\x82\xA2\x82\xA4"; break;
                default:
                    s += static_cast<char>(0x88 + (seed >> 20) % 8);
                    s += static_cast<char>(0x9F + (seed >> 8) % 90);
                    break;
            }
        }
        return s;
    }();
    return text;
}

void BM_Cp932ToUtf16_Table(benchmark::State& state) {
    const std::string& text = SampleText();
    std::vector<char16_t> out(text.size() + 1);
    ConvertCp932ToUtf16(text.data(), 1, out.data(), 2);  // builds the tables once
    for (auto _ : state) {
        int n = ConvertCp932ToUtf16(text.data(), static_cast<int>(text.size()), nullptr, 0);
        n = ConvertCp932ToUtf16(text.data(), static_cast<int>(text.size()), out.data(), n + 1);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932ToUtf16_Table);

void BM_Cp932ToUtf16_Platform(benchmark::State& state) {
    const std::string& text = SampleText();
    for (auto _ : state) {
        platform::WideText wide = platform::MultiByteToWide(platform::kCodePage932, text);
        benchmark::DoNotOptimize(wide.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932ToUtf16_Platform);

void BM_Cp932ToUtf16_Iconv3(benchmark::State& state) {
    const std::string& text = SampleText();
    const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no CP932");
        return;
    }
    std::vector<char> out(text.size() * 2 + 16);
    for (auto _ : state) {
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* to = out.data();
        size_t outLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A sequence iconv refuses is stepped over by one byte, so the whole
        // input is converted as the other two conversions convert it.
        while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1) && inLeft > 0) {
            ++in;
            --inLeft;
        }
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932ToUtf16_Iconv3);

}  // namespace
