// The field's searches and culling: click-to-move over a 256 x 256 cell map
// (a node every 4 cells, linked to its four neighbours, a wall with one gap
// to go round) from one corner to the other, and one frame of the map
// objects with 10,000 box objects on the map, seen by a camera over it.
// bench-deps: field chara tools windows_login
#include <benchmark/benchmark.h>

#include <vector>

#include "engine3d/game_model.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/map_object_manager.h"
#include "field/node_manager.h"
#include "tools/field_samples.h"

namespace {

constexpr int kSide = 256;
constexpr int kStep = 4;

std::vector<uint8_t> OpenMap() {
    std::vector<tools::GroundCellDraft> cells(kSide * kSide, tools::GroundCellDraft{0, 0, 0x2});
    // Column 130 loses its flags in rows 0 to 247, which makes the wall. Rows 248 to 255 keep 0x2
    // and form the gap.
    for (int y = 0; y < kSide - 8; ++y) cells[static_cast<size_t>(y * kSide + 130)].flags = 0;
    return tools::BuildGroundGrid(kSide, kSide, cells);
}

// With 64 nodes a side, ids run row by row from 1 to 4096: node (i, j) has id j * 64 + i + 1 and
// stands on cell (i * 4 + 1, j * 4 + 1). The neighbour links below rely on this numbering, with 1
// as the step along a row and 64 as the step between rows.
std::vector<tools::RouteNodeDraft> LatticeNodes() {
    std::vector<tools::RouteNodeDraft> nodes;
    const int n = kSide / kStep;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            tools::RouteNodeDraft node{j * n + i + 1, i * kStep + 1, j * kStep + 1, {}};
            // True only for i = 32, whose node at x = 129 would link to x = 133 across the wall at
            // 130. Rows up to j = 61 (y = 245) drop that link; j = 62 (y = 249) lies in the gap
            // and keeps it.
            const bool wall = i * kStep + 1 < 130 && (i + 1) * kStep + 1 > 130 && j * kStep + 1 < kSide - 8;
            if (i > 0) node.links.push_back(node.id - 1);
            if (i + 1 < n && !wall) node.links.push_back(node.id + 1);
            if (j > 0) node.links.push_back(node.id - n);
            if (j + 1 < n) node.links.push_back(node.id + n);
            nodes.push_back(node);
        }
    }
    return nodes;
}

void BM_ClickToMove256(benchmark::State& state) {
    CGroundAttrForCli ground;
    const std::vector<uint8_t> map = OpenMap();
    ground.Parse(map.data(), map.size());
    CNodeManager nodes;
    nodes.SetGround(&ground);
    const std::vector<uint8_t> graph = tools::BuildRouteNodes(LatticeNodes());
    nodes.LoadNodes(graph.data(), graph.size());
    RoutePath path;
    for (auto _ : state) {
        // Start and goal share row 2 on opposite sides of the wall, so the search has to go down
        // to the gap and back up instead of straight across.
        nodes.FindPath(path, RouteCell{2, 2}, RouteCell{kSide - 3, 2}, false, false, nullptr, false);
        benchmark::DoNotOptimize(path.size());
    }
    // The path is declared outside the loop, so its length after the last search can be reported
    // here.
    state.counters["steps"] = static_cast<double>(path.size());
}
BENCHMARK(BM_ClickToMove256)->Unit(benchmark::kMillisecond);

// Overrides the model load to fill in one part and one collision box in code, so the benchmark
// needs no model file.
class BoxObjects : public CMapObjMngForCli {
public:
    bool LoadModelDescription(const std::string&, CVyrBaseModel& model) override {
        model.AddPart("box");
        dxOrientedBox box{};
        box.centre = {0, 50, 0};
        box.size = {60, 100, 60};
        // Unit axes leave the box unrotated, aligned with the model's own axes.
        box.axis[0] = {1, 0, 0};
        box.axis[1] = {0, 1, 0};
        box.axis[2] = {0, 0, 1};
        model.AddCollisionBox(box, 0);
        return true;
    }
};

void BM_CullMapObjects10000(benchmark::State& state) {
    CFieldMap& field = CFieldMap::Instance();
    const std::vector<uint8_t> map = OpenMap();
    field.GroundAttr().Parse(map.data(), map.size());
    auto objects = std::make_unique<BoxObjects>();
    MapObjectTemplate t;
    t.name = "box";
    t.modelName = "BOX";
    t.width = 1;
    t.depth = 1;
    t.mask.set(0);
    // Stored under the same name that AddObject passes below, so it has to be registered before
    // the objects are added.
    objects->Templates()["box"] = t;
    const int32_t value = 1;
    for (int i = 0; i < 10000; ++i) {
        // Places a 100 x 100 grid on every second cell, from 20 to 218 in both directions, which
        // stays inside the 256-cell map. Ids start at 1.
        objects->AddObject(i + 1, "box", 1, &value, nullptr, (i % 100) * 2 + 20, (i / 100) * 2 + 20, 0, 0, 0.0f);
    }
    CCamera camera;
    camera.SetMode(kCameraModeManual);
    camera.SetViewport(640, 480);
    camera.SetEyePosition(0, 2000, -6000);
    // The eye position is repeated from SetEyePosition above; change both together, or the camera
    // will no longer point at the origin.
    camera.SetOrientation(LookAtOrientation({0, 2000, -6000}, {0, 0, 0}, {0, 1, 0}));
    camera.SetTarget(0, 0, 0);
    camera.Apply();
    MapObjectView view;
    view.camera = &camera;
    view.hasReference = true;
    objects->renderRange = 60;
    size_t visible = 0;
    for (auto _ : state) {
        objects->Update(0.016f, view);
        visible = objects->Visible().size();
        benchmark::DoNotOptimize(visible);
    }
    state.counters["in_view"] = static_cast<double>(visible);
    // The field map is a singleton that outlives this benchmark. The objects are destroyed first,
    // then its ground is reset so that later benchmarks do not find this map.
    objects.reset();
    field.GroundAttr().Reset();
}
BENCHMARK(BM_CullMapObjects10000)->Unit(benchmark::kMillisecond);

}  // namespace
