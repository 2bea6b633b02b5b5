// The field's cell overlay drawn over the mesh on the recording device, and
// the knight-war transport areas marked on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "data/area_tables.h"
#include "data/misc_tables.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "platform/gfx/d3d_constants.h"
#include "tools/field_samples.h"
#include "game/group_battle_state.h"

namespace field_overlay_tests {

using namespace platform::gfx;
using tools::GroundCellDraft;

// Checks two drawings laid over the field's ground: coloured outlines of the cells near the
// player, and marks on the cells of transport areas. The fixture fills the shared field map with a
// small grid, builds the navigation mesh from it and registers its own player. A test then moves
// the player or chooses an area, runs the drawing call and reads the result from the device's
// recorded calls or from the mesh's list of marks. Field map, player and render range are global,
// so the fixture's destructor puts them back for the next test.
constexpr int32_t kSide = 10;
// An event id that CellOverlayColour tells apart from a plain one such as 77: on closed ground it
// gives white instead of the closed red.
constexpr uint32_t kSpecialEvent = 40000001;

// A 10 x 10 walkable grid with a few cells of every kind the overlay tells
// apart, loaded into the field map with its mesh.
class FieldOverlayTest : public engine_test::EngineTest {
protected:
    // Row 0 holds the special cells, while rows 1 to 9 stay plain, so a player at (5, 5) with a
    // range of 2 sees uniform ground.
    FieldOverlayTest() {
        std::vector<GroundCellDraft> cells(kSide * kSide, GroundCellDraft{0, 0, kGroundWalkable});
        // Cells lie row by row: (7, 0) is index 7 and (0, 1) is index 10.
        const auto at = [&](int x, int y) -> GroundCellDraft& { return cells[static_cast<size_t>(y * kSide + x)]; };
        at(1, 0).eventId = 77;
        at(2, 0).flags |= kGroundStrictClosed;
        at(3, 0).flags |= 0x10000000;
        at(4, 0).flags |= 0x20000000;
        at(5, 0).flags |= 0x40000000;
        at(6, 0).flags = 0;                                  // closed
        at(7, 0) = GroundCellDraft{kSpecialEvent, 0, 0};      // a special area on closed ground
        at(8, 0) = GroundCellDraft{kSpecialEvent, 0, kGroundWalkable};
        const std::vector<uint8_t> image = tools::BuildGroundGrid(kSide, kSide, cells);
        CFieldMap& field = CFieldMap::Instance();
        field.GroundAttr().Parse(image.data(), image.size());
        // Layers and the footprint are edited in the parsed grid, not in the drafts, so these
        // lines have to follow Parse.
        field.GroundAttr().SetCellLayer(0, 0, 5001, kLayerNpc);
        field.GroundAttr().SetCellLayer(9, 0, 6001, kLayerObject);
        field.GroundAttr().GetCell(9, 0)->footprint = 0;  // walkable ground under a map object
        field.NaviMesh().BuildFromGround();
        savedRange_ = GetRenderRange(2);
        // The range reaches two cells back and one forward, as its upper end is excluded: from
        // column 5 it covers 3, 4, 5 and 6.
        SetRenderRange(2, 2);
        CCharaMngForCli::SetMyPlayer(&me_);
    }
    ~FieldOverlayTest() override {
        CFieldMap& field = CFieldMap::Instance();
        field.SetCellOverlayMode(0);
        field.NaviMesh().DrawHighlights();  // empties the marks
        field.NaviMesh().Clear();
        field.GroundAttr().Reset();
        // The manager holds a pointer to me_, which dies with the fixture, so the pointer has to
        // go first.
        CCharaMngForCli::SetMyPlayer(nullptr);
        SetRenderRange(2, savedRange_);
        ResetGroupBattleState();
        SetKWarGroupIds(0, 0, 0, 0);
    }
    void StandOn(int32_t x, int32_t y) { me_.SetPosition(CFieldMap::Instance().GroundAttr().CellToWorld(x, y)); }

    struct Drawn {
        // Taken from one word of the recorded vertices, so a draw with mixed vertex colours would
        // show just that one.
        uint32_t colour = 0;
        uint32_t fill = 0, zenable = 0, blend = 0;
    };
    // Forgets the calls recorded so far and notes the states in force.
    void StartRecording() {
        device_->ClearCalls();
        baseline_.clear();
        // A state set before the recording leaves no call to read back, so its value is fetched
        // from the device here and Draws() begins its replay with it.
        for (uint32_t state : {D3DRS_FILLMODE, D3DRS_ZENABLE, D3DRS_ALPHABLENDENABLE}) {
            uint32_t value = 0;
            device_->GetRenderState(state, &value);
            baseline_[state] = value;
        }
    }
    // The overlay's draws since StartRecording, with the render states in
    // force at each.
    std::vector<Drawn> Draws() const {
        // The replay changes a copy, so the baseline stays valid and Draws() can be called again
        // on the same recording.
        std::map<uint64_t, uint64_t> states = baseline_;
        std::vector<Drawn> out;
        for (const RecordedCall& c : device_->Calls()) {
            // Calls are replayed in order: a draw gets the last value set before it, and later
            // changes leave stored entries alone.
            if (c.name == "SetRenderState" && c.args.size() >= 2) states[c.args[0]] = c.args[1];
            if (c.name != "DrawIndexedPrimitiveUP") continue;
            out.push_back(Drawn{Word(c.vertices, 12), static_cast<uint32_t>(states[D3DRS_FILLMODE]),
                                static_cast<uint32_t>(states[D3DRS_ZENABLE]),
                                static_cast<uint32_t>(states[D3DRS_ALPHABLENDENABLE])});
        }
        return out;
    }

    CCharacter me_;
    int32_t savedRange_ = 0;
    std::map<uint64_t, uint64_t> baseline_;
};

// Cells 7 and 8 share one special event id and differ in the walkable flag alone, which decides
// between white and the event green. Colours are ARGB, so 0x800000FF is blue with half alpha.
TEST_F(FieldOverlayTest, CellColoursTellWhatTheCellIs) {
    const CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    const std::pair<int32_t, uint32_t> cases[] = {
        {0, 0x800000FFu},  // an NPC stands on it
        {1, 0x8000FF00u},  // an event id
        {2, 0x80FF0080u},  // closed to the strict test only
        {3, 0x808000FFu}, {4, 0x800080FFu}, {5, 0x8000FF80u},
        {6, 0x80FF0000u},  // closed
        {7, 0x80FFFFFFu},  // a special area on closed ground
        {8, 0x8000FF00u},  // a walkable special area shows its event id
        {9, 0x80FF00FFu},  // walkable ground under a map object's footprint
    };
    for (const auto& [x, colour] : cases) EXPECT_EQ(CellOverlayColour(ground, x, 0), colour) << "cell " << x;
    EXPECT_EQ(CellOverlayColour(ground, 4, 4), 0x80FFFF00u) << "plain open ground";
    // The grid's last row is 9, so row 10 has no cell and takes the same red as closed ground.
    EXPECT_EQ(CellOverlayColour(ground, 4, kSide), 0x80FF0000u) << "no cell";
}

TEST_F(FieldOverlayTest, OverlayOutlinesTheCellsAroundThePlayerInItsMode) {
    CFieldMap& field = CFieldMap::Instance();
    StandOn(5, 5);
    StartRecording();
    field.DrawCellOverlay();
    EXPECT_TRUE(Draws().empty()) << "mode 0 draws nothing";

    field.SetCellOverlayMode(1);
    StartRecording();
    field.DrawCellOverlay();
    std::vector<Drawn> draws = Draws();
    ASSERT_EQ(draws.size(), 16u) << "cells 3..6 on both axes";
    for (const Drawn& d : draws) {
        EXPECT_EQ(d.colour, 0x80FFFF00u);
        EXPECT_EQ(d.fill, D3DFILL_WIREFRAME);
        EXPECT_EQ(d.zenable, 1u);
        EXPECT_EQ(d.blend, 0u);
    }

    field.SetCellOverlayMode(2);
    // From cell (0, 0) the range would run from -2 to 1. Cut off at 0 it leaves two columns and
    // two rows, which makes the four draws.
    StandOn(0, 0);
    StartRecording();
    field.DrawCellOverlay();
    draws = Draws();
    ASSERT_EQ(draws.size(), 4u) << "held to the grid's corner";
    EXPECT_EQ(draws[0].colour, 0x800000FFu) << "row 0 first, from column 0";
    EXPECT_EQ(draws[1].colour, 0x8000FF00u);
    for (const Drawn& d : draws) EXPECT_EQ(d.zenable, 0u) << "mode 2 draws without the depth test";

    CCharaMngForCli::SetMyPlayer(nullptr);
    StartRecording();
    field.DrawCellOverlay();
    EXPECT_TRUE(Draws().empty()) << "no own player";
}

class TransportAreaTest : public FieldOverlayTest {
protected:
    TransportAreaTest() {
        // Area 9901: side 0 over cells (5..7, 0), side 1 over (0..1, 2..3),
        // side 2 reaching far past the grid, side 3 empty (corners reversed).
        const std::string row = "9901,5,0,7,0,0,2,1,3,8,8,100000,100000,4,4,3,3\n";
        // After the key each side has two corners as column and row, both inclusive: 5,0,7,0
        // covers cells 5, 6 and 7 of row 0.
        CBeginnerAreaInfoContainer::Instance().Load(row.data(), row.size());
        // Red, green and blue are the third to fifth values: 9911 has 0,0,255, which becomes the
        // mark colour 0x840000FF.
        const std::string groups = "9911,0,0,0,255,0\n9912,1,255,0,0,0\n9913,2,0,255,0,0\n";
        CWorldKWarInfoContainer::Instance().Load(groups.data(), groups.size());
    }
    using Mark = std::tuple<int32_t, int32_t, uint32_t>;
    static std::vector<Mark> Marks() {
        std::vector<Mark> out;
        for (const auto& m : CFieldMap::Instance().NaviMesh().Marks()) out.emplace_back(m.column, m.row, m.colour);
        // Sorting by column, row and colour makes the result independent of the order in which the
        // cells were marked.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(TransportAreaTest, EachSideMarksItsOpenCellsInItsColour) {
    CFieldMap& field = CFieldMap::Instance();
    field.MarkTransportAreas();
    EXPECT_TRUE(Marks().empty()) << "no area chosen";
    SetKnightWarAreaId(9902);
    field.MarkTransportAreas();
    EXPECT_TRUE(Marks().empty()) << "no row with that key";

    SetKnightWarAreaId(9901);
    field.MarkTransportAreas();
    const std::vector<Mark> marks = Marks();
    // Side 0: cell (6, 0) is closed and left out; (7, 0) is a special area on closed ground.
    const std::vector<Mark> side0 = {{5, 0, 0x8400C000u}, {7, 0, 0x8400C000u}};
    const std::vector<Mark> side1 = {{0, 2, 0x84C0C000u}, {0, 3, 0x84C0C000u}, {1, 2, 0x84C0C000u},
                                     {1, 3, 0x84C0C000u}};
    for (const Mark& m : side0) EXPECT_NE(std::find(marks.begin(), marks.end(), m), marks.end());
    for (const Mark& m : side1) EXPECT_NE(std::find(marks.begin(), marks.end(), m), marks.end());
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return std::get<2>(m) == 0x84C00000u; }),
              4) << "side 2 held to the grid: cells (8..9, 8..9)";
    // Two cells of side 0, four of side 1 and four of side 2 make ten, so this total also rules
    // out a mark on the closed cell (6, 0).
    EXPECT_EQ(marks.size(), 10u) << "side 3's reversed corners hold no cell";
}

TEST_F(TransportAreaTest, DuringAGroupBattleTheGroupsColoursAreUsed) {
    SetKnightWarAreaId(9901);
    SetGroupBattleRunning(true);
    // Ids go by side: side 0 takes blue from 9911 for its two cells, and side 1 takes red from
    // 9912 for its four. Side 3 has no cells, so its id of 0 cannot change the count.
    SetKWarGroupIds(9911, 9912, 4242, 0);  // side 2's group has no record
    CFieldMap::Instance().MarkTransportAreas();
    const std::vector<Mark> marks = Marks();
    EXPECT_EQ(marks.size(), 6u) << "side 2's missing record marks nothing";
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return std::get<2>(m) == 0x840000FFu; }),
              2);
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return std::get<2>(m) == 0x84FF0000u; }),
              4);
}

}  // namespace field_overlay_tests
