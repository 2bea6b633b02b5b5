// Route node files (".node") fed arbitrary bytes: the graph is read and
// paths are searched over it on a small open grid, so that every link the
// bytes made is followed.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/ground_attribute.h"
#include "field/node_manager.h"

namespace {

// A 16 x 16 walkable grid with one wall column.
std::vector<uint8_t> OpenGrid() {
    constexpr int kSide = 16;
    std::vector<uint8_t> out(49 + 17 * kSide * kSide, 0);
    out[36] = kSide;
    out[38] = kSide;
    for (int i = 0; i < kSide * kSide; ++i) {
        if (i % kSide == 8 && i / kSide < 12) continue;
        out[49 + 17 * i + 13] = 0x2;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CGroundAttrForCli grid;
    static bool ready = [] {
        const std::vector<uint8_t> g = OpenGrid();
        return grid.Parse(g.data(), g.size());
    }();
    (void)ready;
    std::vector<uint8_t> bytes(data, data + size);
    CNodeManager nodes;
    nodes.SetGround(&grid);
    nodes.LoadNodes(bytes.data(), bytes.size());
    RoutePath path;
    int32_t distance = 0;
    nodes.FindPath(path, RouteCell{1, 1}, RouteCell{14, 2}, false, false, &distance, false);
    nodes.FindPath(path, RouteCell{2, 14}, RouteCell{13, 13}, true, false, &distance, false);
    return 0;
}
