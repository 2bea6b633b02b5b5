// Cost of the settings-file pattern: a whole settings save writes about 150
// keys one by one, each a read, edit and atomic replace of the file; a load
// reads them one by one. Also the code-page conversions of short texts.
// bench-deps: platform_os platform_text
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/os/profile.h"
#include "platform/os/unicode.h"
#include "platform/text/code_page.h"

namespace {

constexpr int kKeys = 150;

std::u16string Key(int i) { return u"Key" + platform::Utf8ToUtf16(std::to_string(i)).text; }

std::u16string SettingsPath() {
    return platform::Utf8ToUtf16((std::filesystem::temp_directory_path() / "vyr-bench-profile.ini").string()).text;
}

void BM_SaveSettings(benchmark::State& state) {
    const std::u16string path = SettingsPath();
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            const std::u16string key = Key(i);
            platform::WritePrivateProfileString(u"Render", key.c_str(), u"120", path);
        }
    }
    std::filesystem::remove(platform::Utf16ToUtf8(path).text);
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state) {
    const std::u16string path = SettingsPath();
    for (int i = 0; i < kKeys; ++i) platform::WritePrivateProfileString(u"Render", Key(i).c_str(), u"120", path);
    char16_t buffer[512];
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            benchmark::DoNotOptimize(
                platform::GetPrivateProfileString(u"Render", Key(i).c_str(), u"0", buffer, 512, path));
        }
    }
    std::filesystem::remove(platform::Utf16ToUtf8(path).text);
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

void BM_Cp932ToWide(benchmark::State& state) {
    const std::string text = "\x83\x65\x83\x58\x83\x67 text \x93\x8C\x8B\x9E";
    for (auto _ : state) benchmark::DoNotOptimize(platform::MultiByteToWide(platform::kCodePage932, text));
}
BENCHMARK(BM_Cp932ToWide);

void BM_Utf8ToWide(benchmark::State& state) {
    const std::string text = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 text \xE6\x9D\xB1\xE4\xBA\xAC";
    for (auto _ : state) benchmark::DoNotOptimize(platform::MultiByteToWide(platform::kCodePageUtf8, text));
}
BENCHMARK(BM_Utf8ToWide);

}  // namespace
