// Area shapes marked on the mesh and the highlights drawn over the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine3d/tests/engine_fixture.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/os/clock.h"
#include "tools/field_samples.h"

namespace cell_highlight_tests {

using namespace platform::gfx;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Checks which cells the mesh marks for an area shape, how a cell's colour changes with time, and
// what reaches the device when highlights are drawn. MarkArea and AddMark fill one list of marks,
// AddCellColour fills a separate store of coloured cells, and DrawHighlights draws from both and
// then empties them. The ground is a 20 x 20 grid of default cells; it must be declared before the
// mesh that is constructed from it, and parsed before BuildFromGround runs.
struct Ground {
    Ground() {
        const std::vector<uint8_t> bytes = tools::BuildGroundGrid(20, 20, std::vector<tools::GroundCellDraft>(400));
        grid.Parse(bytes.data(), bytes.size());
        mesh.BuildFromGround();
    }
    Cells Marked() const {
        Cells out;
        for (const auto& m : mesh.Marks()) out.emplace_back(m.column, m.row);
        return out;
    }
    CGroundAttrForCli grid;
    CNaviMeshForCli mesh{grid};
};

// Both sides of a comparison are sorted, so the order of marking does not matter, while a cell
// marked twice still shows as a difference.
Cells Sorted(Cells c) {
    std::sort(c.begin(), c.end());
    return c;
}

TEST(AreaShapeTest, ShapesMarkTheirCells) {
    struct Case {
        const char* what;
        int32_t cx, cy, tx, ty, kind, size;
        uint32_t flags;
        Cells cells;
        int32_t direction;  // the last area direction after, -1: unchanged (0)
    };
    // Kind 3 lies across the way from (cx, cy) to the target: from (5, 0) to (5, 5) with size 1 it
    // takes columns 4 to 6 of row 5. The kind 5 line takes one cell per column: its row is 1/3 at
    // column 1, giving 0, and 2/3 at column 2, giving 1. Kind 8 with size 2 takes the cells whose
    // column and row distances add up to less than 2.
    const Case cases[] = {
        {"kind 1", 0, 0, 5, 5, 1, 3, 0, {{5, 5}}, -1},
        {"kind 2 n 0", 0, 0, 5, 5, 2, 0, 0, {}, -1},
        {"kind 2 n 2", 0, 0, 5, 5, 2, 2, 0, {{5, 5}, {5, 6}, {6, 5}, {6, 6}}, -1},
        {"kind 2 size 200 is negative", 0, 0, 5, 5, 2, 200, 0, {}, -1},
        {"kind 3 n 0", 5, 0, 5, 5, 3, 0, 0, {{5, 5}}, -1},
        {"kind 3 toward +row", 5, 0, 5, 5, 3, 1, 0, {{4, 5}, {5, 5}, {6, 5}}, -1},
        {"kind 3 bits 2 and 5", 0, 0, 5, 5, 3, 1, (1u << 18) | (1u << 21), {{5, 4}, {5, 5}, {5, 6}}, 2},
        {"kind 4 on the target", 5, 5, 5, 5, 4, 2, 0, {{5, 5}, {6, 4}, {6, 5}, {6, 6}}, -1},
        {"kind 5 line", 0, 0, 3, 1, 5, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, -1},
        {"kind 8 diamond", 0, 0, 5, 5, 8, 2, 0, {{4, 5}, {5, 4}, {5, 5}, {5, 6}, {6, 5}}, -1},
        {"kind 10 on the target", 5, 5, 5, 5, 10, 1, 0, {{6, 4}, {6, 5}, {6, 6}}, -1},
        {"kind 11 on the target", 5, 5, 5, 5, 11, 3, 0, {}, 8},
        {"kind 11 toward +column", 0, 5, 5, 5, 11, 0, 0,
         {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}}, 6},
    };
    for (const Case& c : cases) {
        // A new ground for each case starts without marks and with direction 0, which the rows
        // with -1 rely on.
        Ground g;
        g.mesh.MarkArea(c.cx, c.cy, c.tx, c.ty, c.kind, c.size, 0x80FF0000u, c.flags);
        EXPECT_EQ(Sorted(g.Marked()), Sorted(c.cells)) << c.what;
        EXPECT_EQ(g.mesh.GetLastAreaDirection(), c.direction < 0 ? 0 : c.direction) << c.what;
    }
}

TEST(AreaShapeTest, TheFirstColourWinsAndMarksStopAtTheLimit) {
    Ground g;
    g.mesh.AddMark(1, 1, 0xFF00FF00u);
    // Kind 1 marks just its target, here the cell (1, 1) that already has a colour.
    g.mesh.MarkArea(0, 0, 1, 1, 1, 1, 0xFFFF0000u, 0);
    ASSERT_EQ(g.mesh.Marks().size(), 1u);
    EXPECT_EQ(g.mesh.Marks()[0].colour, 0xFF00FF00u);
    // Columns 1000 to 1299 over successive rows give a different cell each time, so it is the
    // limit that stops the list and not the check for duplicates. Cells outside the grid are
    // accepted here.
    for (int32_t i = 0; i < CNaviMeshForCli::kMaxMarks + 10; ++i) g.mesh.AddMark(1000 + i % 300, i / 300, 1);
    EXPECT_EQ(g.mesh.Marks().size(), static_cast<size_t>(CNaviMeshForCli::kMaxMarks));
}

TEST(AreaShapeTest, ColouredCellsTakeTurnsAndBlink) {
    CNaviMeshForCli::ColouredCell two;
    two.colours = {0x80FF0000u, 0x800000FFu};
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(two, 500), 0x800000FFu) << "the lower value first";
    // Halfway through the change from one colour to the other: 0xFF and 0 meet at 127.5, cut to
    // 0x7F, and the equal alphas stay 0x80.
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(two, 1500), 0x807F007Fu);
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(two, 2500), 0x80FF0000u);
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(two, 3500), 0x807F007Fu);
    CNaviMeshForCli::ColouredCell blink;
    blink.colours = {0xFFC8C8C8u};
    blink.blink = 1;
    // A quarter of the way through the blink the colour is at half strength, alpha included: 0xC8
    // is 200, and half of it is 100, or 0x64.
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(blink, 1250), 0x7F646464u) << "rising";
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(blink, 1750), 0x7F646464u) << "falling";
    EXPECT_EQ(CNaviMeshForCli::CellColourAt(blink, 1000), 0u);
}

class HighlightDrawTest : public engine_test::EngineTest {};

TEST_F(HighlightDrawTest, CellsInTheGridAreDrawnRaisedAndTheStoresEmptied) {
    platform::ManualClock clock;
    clock.SetSeconds(10.0);
    platform::SetClock(&clock);
    Ground g;
    g.mesh.AddCellColour(2, 3, 0x80FF0000u, false);
    g.mesh.AddCellColour(50, 3, 0x80FF0000u, false);  // outside: skipped
    g.mesh.AddMark(4, 4, 0x4000C040u);
    g.mesh.AddMark(-1, 4, 0x4000C040u);
    // Forgets earlier device calls, so that the count below covers the highlights alone.
    device_->ClearCalls();
    g.mesh.DrawHighlights();
    const auto draws = CallsNamed("DrawIndexedPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    // Cell (2, 3) first: its top-left corner raised by 5 over the flat ground.
    EXPECT_FLOAT_EQ(Float(draws[0].vertices, 4), 5.0f);
    EXPECT_EQ(Word(draws[0].vertices, 12), 0x80FF0000u);
    // The grid is centred on the origin: 20 cells of 100 put its left edge at -1000, so column 2
    // starts at -800.
    EXPECT_FLOAT_EQ(Float(draws[0].vertices, 0), 2 * 100.0f - 1000.0f);
    // Coloured cells are drawn before marks; the mark at column -1 gets no draw.
    EXPECT_EQ(Word(draws[1].vertices, 12), 0x4000C040u);
    uint32_t value = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
    device_->GetRenderState(D3DRS_DESTBLEND, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DCULL_NONE));
    EXPECT_TRUE(g.mesh.Marks().empty());
    EXPECT_TRUE(g.mesh.ColouredCells().empty());
    platform::SetClock(nullptr);

    // Without a mesh nothing is drawn and nothing emptied.
    CGroundAttrForCli emptyGrid;
    CNaviMeshForCli empty(emptyGrid);
    // This mesh was not built from any ground, so DrawHighlights must leave the mark waiting in
    // the list.
    empty.AddMark(0, 0, 1);
    empty.DrawHighlights();
    EXPECT_EQ(empty.Marks().size(), 1u);
}

}  // namespace cell_highlight_tests
