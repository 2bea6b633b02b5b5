// Ground attribute files (".map") fed arbitrary bytes: the grid is parsed,
// the navigation mesh built on it, and the queries of both asked over and
// around the grid.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are copied so that a read past their end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    CGroundAttrForCli grid;
    CNaviMeshForCli mesh(grid);
    grid.Parse(bytes.data(), bytes.size());
    if (!grid.IsEmpty()) mesh.BuildFromGround();
    volatile float sum = 0.0f;
    const int32_t w = grid.Width(), h = grid.Height();
    for (int32_t y = -1; y <= h && y < 40; ++y) {
        for (int32_t x = -1; x <= w && x < 40; ++x) {
            sum = sum + mesh.GetHeightAtCell(x, y);
            sum = sum + static_cast<float>(grid.IsWalkable(x, y, true) + grid.IsSpecialAreaCell(x, y));
            const Vector3 p = grid.CellToWorld(x, y);
            sum = sum + mesh.GetHeightAt(Vector3{p.x + 17.0f, 100.0f, p.z - 33.0f});
        }
    }
    std::deque<uint8_t> codes(4, 0);
    grid.SetRectFootprint(0, 0, 1, 1, codes, kLayerFootprint);
    grid.SetDynamicBitsLine(w / 2, h / 2, 300, 3, 1, true);
    return 0;
}
