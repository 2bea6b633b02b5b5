// Message boxes as the client meets them: showing and closing one (measuring
// its text, creating its controls, centring it) and a frame's update of a
// desktop with twenty open boxes waiting for their timers.
// bench-deps: ui_framework ui_toolkit platform_font platform_os
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/font/font.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"

namespace {

// An 800 x 600 toolkit desktop with the headless font slots.
class BenchDesktop {
public:
    BenchDesktop() {
        vanta::GetUIState() = vanta::UIState{};
        vanta::CCtrlDesktop::SetInstance(&desktop);
        desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 800, 600}, nullptr, 0);
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        const int32_t sizes[4] = {10, 12, 14, 16};
        const bool bitmap[4] = {};
        vanta::CreateFontSlots(faces, sizes, bitmap);
    }
    ~BenchDesktop() {
        CloseAllMsgBoxes();
        desktop.Destroy();
        vanta::GetUIState() = vanta::UIState{};
    }
    std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scoped{*fonts};
    vanta::CCtrlDesktop desktop;
};

void BM_ShowAndCloseMsgBox(benchmark::State& state) {
    BenchDesktop bench;
    for (auto _ : state) {
        ShowMsgBox(u"Party", u"Mira invites you to her party. Join?", false, kMsgBoxOkCancel, 30000, 0, 0, nullptr, 1);
        CloseAllMsgBoxes();
    }
}
BENCHMARK(BM_ShowAndCloseMsgBox);

void BM_UpdateTwentyOpenBoxes(benchmark::State& state) {
    BenchDesktop bench;
    for (int i = 0; i < 20; ++i) {
        ShowMsgBox(nullptr, u"Waiting for an answer", false, kMsgBoxOk, 30000, 0, 0, nullptr, 1);
    }
    for (auto _ : state) bench.desktop.UpdateAll();
}
BENCHMARK(BM_UpdateTwentyOpenBoxes);

}  // namespace
