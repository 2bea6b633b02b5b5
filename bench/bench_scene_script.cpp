// Scene scripts: reading a script of many models and keys, and one frame of
// the script list (every track looked up, triggered and interpolated).
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <string>

#include "field/scene_script.h"

namespace {

// n models, each with eight position keys, a spin, two fades and an effect.
std::string ScriptOf(int n) {
    std::string text = "<ROOT loop=\"30\">";
    for (int i = 0; i < n; ++i) {
        text += "<MODEL loop=\"30\"><ROT y=\"0\"/><ROT type=\"reg\" y=\"720\" end=\"8\"/>";
        for (int k = 0; k < 8; ++k) {
            text += "<POS x=\"" + std::to_string(k * 100) + "\" z=\"" + std::to_string(i) + "\" start=\"" +
                    std::to_string(k * 3) + "\" end=\"3\"/>";
        }
        text += "<FADE param=\"0.5\" start=\"10\" end=\"2\"/><FADE param=\"1\" start=\"20\" end=\"2\"/>";
        text += "<EFFECT name=\"e\" start=\"5\" end=\"5\"/></MODEL>";
    }
    return text + "</ROOT>";
}

void BM_ParseSceneScript(benchmark::State& state) {
    const std::string text = ScriptOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CHscRootObject* root = HscScriptList::Instance().CreateRoot(nullptr);
        benchmark::DoNotOptimize(ParseSceneScript(*root, text.c_str()));
        HscScriptList::Instance().Clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneScript)->Arg(10)->Arg(100);

void BM_SceneScriptFrame(benchmark::State& state) {
    const std::string text = ScriptOf(static_cast<int>(state.range(0)));
    CHscRootObject* root = HscScriptList::Instance().CreateRoot(nullptr);
    ParseSceneScript(*root, text.c_str());
    root->SetTime(0);
    for (auto _ : state) HscScriptList::Instance().Tick(1.0f / 30);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    HscScriptList::Instance().Clear();
}
BENCHMARK(BM_SceneScriptFrame)->Arg(10)->Arg(100);

}  // namespace
