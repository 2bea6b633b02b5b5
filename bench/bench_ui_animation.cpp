// The per-frame cost of the UI animation manager, and the cached lookups of
// the layout and parts managers.
// bench-deps: ui_toolkit
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/vra/vra.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ui_animation_manager.h"
#include "ui/toolkit/ui_layout_manager.h"
#include "ui/toolkit/ui_parts_manager.h"

namespace {

// Returns an empty handle when the text does not parse. On success the handle is taken from the
// root before the local document goes out of scope, and it is through this handle that callers
// reach the tree afterwards.
vanta::vntTHandle<vanta::vntNode> ReadTree(const std::string& text) {
    vanta::vntVRA doc;
    if (!doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()))) return {};
    return vanta::vntTHandle<vanta::vntNode>(doc.Root());
}

// A looping animation of position, opacity and colour over four keyframes.
const char kPulse[] =
    "{animation (name string[1] pulse) (loop int8[1] 1)\n"
    " {keyframe (time float[1] 0) (type int8[1] 4) (pos int32[2] 0 0) (opacity float[1] 0) (color int32[1] -1)}\n"
    " {keyframe (time float[1] 0.5) (type int8[1] 3) (pos int32[2] 40 10) (opacity float[1] 1) (color int32[1] 0)}\n"
    " {keyframe (time float[1] 1) (type int8[1] 6) (pos int32[2] 80 0) (opacity float[1] 0.5) (color int32[1] 255)}\n"
    " {keyframe (time float[1] 2) (pos int32[2] 0 0) (opacity float[1] 0) (color int32[1] -1)}\n"
    "}\n";

// One frame (1/60 s) of the manager with state.range(0) animated controls.
void BM_AnimationFrame(benchmark::State& state) {
    auto tree = ReadTree(kPulse);
    // The text has one top-level block, so child 0 is the animation. The node is a borrowed
    // pointer into the tree, which is why the tree handle stays in scope for the whole run.
    const vanta::vntVRANode* node = vanta::AsVRANode(tree->Child(0));
    std::vector<std::unique_ptr<vanta::CCtrl>> controls;
    vanta::vntUIAnimationManager manager;
    // Every control gets its own animation from the same node. The manager is handed raw pointers,
    // while the vector keeps ownership.
    for (int64_t i = 0; i < state.range(0); ++i) {
        controls.push_back(std::make_unique<vanta::CCtrl>());
        controls.back()->Create(0, vanta::kKindStatic, u"", 0, vanta::Rect{0, 0, 32, 32}, nullptr, 1);
        manager.CreateFromNode(node, controls.back().get(), nullptr);
    }
    // The last keyframe is at 2 s, so one pass takes about 120 updates of 1/60 s.
    for (auto _ : state) manager.Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The animations go first, while the controls they were created for still exist.
    manager.Clear();
    for (auto& control : controls) control->Destroy();
}
BENCHMARK(BM_AnimationFrame)->Arg(1)->Arg(100);

// Parsing a parts document of 200 parts.
void BM_PartsParse(benchmark::State& state) {
    std::string text = "{header (version int16[2] 1 0)}\n{image_list {image (name string[1] a)}}\n{parts_list\n";
    for (int i = 0; i < 200; ++i) {
        text += " {parts (name string[1] part" + std::to_string(i) +
                ") (image int32[1] 0) (rect int16[4] 0 0 16 16) (border int16[4] 2 2 2 2) (tiling int8[2] 1 0)}\n";
    }
    text += "}\n";
    // The text is read once outside the loop, so the timing covers turning nodes into parts and
    // not the reading of the text.
    auto tree = ReadTree(text);
    vanta::vntUIPartsManager parts;
    for (auto _ : state) benchmark::DoNotOptimize(parts.Parse(vanta::AsVRANode(tree.Get())));
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PartsParse);

// A part looked up by name among 200.
void BM_PartsLookup(benchmark::State& state) {
    vanta::vntUIPartsManager parts;
    vanta::vntUIPartsManager::PartsData data;
    // Just this one element is set; the other fields keep their defaults, as the lookup goes by
    // name alone.
    data.rect[2] = 16.0f;
    for (int i = 0; i < 200; ++i) parts.SetParts(("part" + std::to_string(i)).c_str(), data);
    // The names run from part0 to part199, so this measures a lookup that finds its part.
    for (auto _ : state) benchmark::DoNotOptimize(parts.GetParts("part137"));
}
BENCHMARK(BM_PartsLookup);

}  // namespace
