// bench-deps: ui_toolkit
// Texture font costs: a glyph lookup that hits the cache, a cold glyph
// rasterised into a page, and drawing a wrapped paragraph into the 2D draw
// list. Drawing is meant to stay allocation-free apart from the recorded quads.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/toolkit/ui_command_list.h"
#include "platform/font/font.h"
#include "ui/toolkit/tex_font.h"

namespace {

struct HeadlessFont {
    std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scoped{*fonts};
    CdxTexFont font;
    HeadlessFont() { font.CreateFont(platform::font::FontDesc{u"Headless Sans", -12}, 0); }
};

// A lookup of the last glyph of a full page: the linear scan's worst hit.
void BM_FindGlyphHit(benchmark::State& state) {
    HeadlessFont f;
    for (char16_t c = 0x4E00; c < 0x4E00 + 1024; ++c) f.font.GlyphOrFallback(&c, 1);
    const char16_t last = 0x4E00 + 1023;
    for (auto _ : state) benchmark::DoNotOptimize(f.font.GlyphOrFallback(&last, 1).code);
}
BENCHMARK(BM_FindGlyphHit);

// New characters on ageing pages: rasterise into a free cell each time.
void BM_AddGlyph(benchmark::State& state) {
    HeadlessFont f;
    char16_t next = 0x4E00;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.font.GlyphOrFallback(&next, 1).code);
        if (++next == 0x4E00 + 4000) {
            state.PauseTiming();
            for (int i = 0; i < 31; ++i) f.font.AgeGlyphs();
            next = 0x4E00;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AddGlyph);

void BM_DrawTextRect(benchmark::State& state) {
    HeadlessFont f;
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"Tarrowmere \u30BF\u30ED\u30A6 ";
    const platform::Rect rect{0, 0, 400, 300};
    for (auto _ : state) {
        vanta::GetUiCommandList().Begin();
        f.font.DrawTextRect(&rect, 1.0f, 0xFFFFFFFF, text.c_str(), 0x08);
        vanta::GetUiCommandList().End();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawTextRect);

}  // namespace
