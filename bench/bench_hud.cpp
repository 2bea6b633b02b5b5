// The heads-up windows' per-load and per-frame work: reading a shortcut menu
// table of 32 rows with sub-menus, one blink step, and the saved text forms of
// a full shortcut page.
// bench-deps: ui_framework app windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame
#include <benchmark/benchmark.h>

#include <string>

#include "ui/framework/shortcut_menu_data.h"
#include "ui/framework/shortcut_slots.h"

namespace {

std::string MenuTable() {
    std::string text = "# rows\r\n";
    for (int row = 0; row < 32; ++row) {
        text += std::to_string(row + 1);
        for (int e = 0; e < 8; ++e) text += "," + std::to_string((row * 8 + e) % 48 + 1);
        text += ",S" + std::to_string(row % 8 + 1) + "\r\n";
    }
    for (int s = 1; s <= 8; ++s) text += "S" + std::to_string(s) + ",1,2,3,4,5,6\r\n";
    return text;
}

void BM_ShortcutMenuLoad(benchmark::State& state) {
    const std::string text = MenuTable();
    ShortcutMenuData data;
    for (auto _ : state) {
        data.Reset();
        benchmark::DoNotOptimize(data.Load(text.data(), text.size()));
    }
}
BENCHMARK(BM_ShortcutMenuLoad);

void BM_ShortcutMenuBlinkStep(benchmark::State& state) {
    const std::string text = MenuTable();
    ShortcutMenuData data;
    data.Load(text.data(), text.size());
    for (int32_t a = 0; a < ShortcutMenuData::kActionCount; a += 5) data.SetMark(a, 0);
    uint32_t now = 1;
    data.blinkClock = now;
    for (auto _ : state) {
        now += 50;
        data.UpdateBlink(now);
        benchmark::DoNotOptimize(data.blinkOpacity);
    }
}
BENCHMARK(BM_ShortcutMenuBlinkStep);

void BM_ShortcutSlotSetPage(benchmark::State& state) {
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    int32_t id = 0;
    for (auto _ : state) {
        for (int32_t column = 0; column < ShortcutSlotData::kColumns; ++column) {
            slots.Set(1, column, ++id, kShortcutCommand, 0, true);
        }
    }
}
BENCHMARK(BM_ShortcutSlotSetPage);

}  // namespace
