// The client's layout building and its image lookups: the sample panel read
// into records and built into its controls under a window, and the image
// provider answering a UI sprite id and a part image id.
// bench-deps: ui_framework tools
#include <benchmark/benchmark.h>

#include <string>

#include "core/vra/vra.h"
#include "tools/ui_layout_samples.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/ui_layout_cli.h"
#include "ui/framework/ui_managers.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

vanta::vntTHandle<vanta::vntNode> ReadTree(const std::string& text) {
    vanta::vntVRA doc;
    if (!doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()))) return {};
    return vanta::vntTHandle<vanta::vntNode>(doc.Root());
}

// The client's managers holding the sample parts and the sample panel layout.
struct SampleManagers {
    SampleManagers() {
        CreateUIPartsManagerForCli();
        CreateUILayoutManagerForCli();
        for (const auto& [file, text] : tools::SampleUiLayoutDocuments()) {
            vanta::vntTHandle<vanta::vntNode> tree = ReadTree(text);
            if (file == "parts.vra") vanta::GetUIPartsManager()->Parse(vanta::AsVRANode(tree.Get()));
            if (file == "layout.vra") {
                vanta::GetUILayoutManager()->GetNodeCache().Add("title_panel", tree->FindChild("layout"));
            }
        }
    }
    ~SampleManagers() {
        vanta::DestroyUILayoutManager();
        vanta::DestroyUIPartsManager();
    }
};

// Records of the sample panel (a window, two pictures, a label, a button)
// and their four controls built and released.
void BM_BuildSampleLayout(benchmark::State& state) {
    SampleManagers managers;
    vanta::CCtrlWindow window;
    window.Create(0, vanta::kKindWindow, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 64, 64}, nullptr, 1);
    for (auto _ : state) {
        vanta::vntTHandle<UILayoutData> layout = LoadLayoutData("title_panel");
        UIComponentMap built = BuildLayoutComponents(layout.Get(), &window, &GetUIComponentFactoryForCli());
        benchmark::DoNotOptimize(built.size());
    }
    window.Destroy();
}
BENCHMARK(BM_BuildSampleLayout);

// The provider's answer for a sprite id (binary search of the sprite table)
// and for a registered part id (the registry's map).
void BM_ProvideImage(benchmark::State& state) {
    SampleManagers managers;
    const int32_t id = state.range(0) == 0 ? 2000 : GetUIFactoryForCli().GetImageId("logo");
    vanta::ImageRecord record;
    for (auto _ : state) benchmark::DoNotOptimize(ProvideUiImage(id, &record));
}
BENCHMARK(BM_ProvideImage)->Arg(0)->Arg(1);

}  // namespace
