// Layout lookups as windows make them while building their controls: a box by
// window id and part name (the pre-built lists) against an integer parameter by
// path (a walk of the XML tree), over a document of 221 windows of 12 parts.
// bench-deps: ui_framework
#include <benchmark/benchmark.h>

#include <string>

#include "ui/framework/window_params.h"

namespace {

void LoadLargeDocument() {
    std::string xml = "<Config><WindowParam>";
    for (WindowParamId id = 0; id < kWindowParamCount; ++id) {
        const std::u16string_view name = WindowParamDoc::WindowName(id);
        const std::string window(name.begin(), name.end());
        xml += "<" + window + ">";
        for (int part = 0; part < 12; ++part) {
            const std::string p = "PART" + std::to_string(part);
            xml += "<" + p + "><CODE KEY=\"px\">1</CODE><CODE KEY=\"py\">2</CODE><CODE KEY=\"cx\">3</CODE>"
                   "<CODE KEY=\"cy\">4</CODE><CODE KEY=\"addy\">5</CODE></" + p + ">";
        }
        xml += "</" + window + ">";
    }
    xml += "</WindowParam></Config>";
    WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
}

void BM_GetLayoutBox(benchmark::State& state) {
    LoadLargeDocument();
    for (auto _ : state) benchmark::DoNotOptimize(GetLayoutBox(200, u"PART11"));
    WindowParamDoc::Instance().Clear();
}
BENCHMARK(BM_GetLayoutBox);

void BM_GetWindowParamInt(benchmark::State& state) {
    LoadLargeDocument();
    int32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetWindowParamInt(&value, 200, u"PART11/CODE[@KEY='addy']"));
    }
    WindowParamDoc::Instance().Clear();
}
BENCHMARK(BM_GetWindowParamInt);

void BM_ParseDocument(benchmark::State& state) {
    for (auto _ : state) LoadLargeDocument();
    WindowParamDoc::Instance().Clear();
}
BENCHMARK(BM_ParseDocument);

}  // namespace
