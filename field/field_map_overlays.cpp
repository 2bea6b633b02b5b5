// The field's debug views (cells, octree, volumes) and the knight-war
// transport-area marks, laid over the ground in pass 2.
#include <algorithm>
#include <array>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "engine3d/octree.h"
#include "engine3d/primitives.h"
#include "field/ground_model.h"
#include "field/map_services.h"

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "data/area_tables.h"
#include "data/misc_tables.h"
#include "field/field_map.h"
#include "game/group_battle_state.h"

namespace {

constexpr int32_t kMapObjectRange = 2;  // the render range kind of map objects
constexpr int32_t kOverlayNoDepthTest = 2;
constexpr uint32_t kGroundFlagViewA = 0x10000000;
constexpr uint32_t kGroundFlagViewB = 0x20000000;
constexpr uint32_t kGroundFlagViewC = 0x40000000;
constexpr int32_t kWarSides = 4;
// The transport areas' colours by side while no group battle runs.
constexpr std::array<uint32_t, kWarSides> kSideColours = {0x8400C000u, 0x84C0C000u, 0x84C00000u, 0x840000C0u};

constexpr uint32_t kOctreeOverlayColour = 0x80AA00AAu;
constexpr uint32_t kVolumeOverlayColour = 0x8000A0A0u;
constexpr uint32_t kOverlayDepthBias = 10;

// Translucent wireframe in the texture factor's colour, in world space.
void SetDebugWireframeStates() {
    namespace gfx = platform::gfx;
    // Without depth writes the overlay cannot hide what is drawn after it.
    SetRenderStateCached(gfx::D3DRS_ZWRITEENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 1);
    SetRenderStateCached(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    SetRenderStateCached(gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_INVSRCALPHA);
    SetRenderStateCached(gfx::D3DRS_FILLMODE, gfx::D3DFILL_WIREFRAME);
    SetRenderStateCached(gfx::D3DRS_CULLMODE, gfx::D3DCULL_CCW);
    SetRenderStateCached(gfx::D3DRS_TEXTUREFACTOR, kOctreeOverlayColour);
    // The bias brings the lines in front of ground lying at the same depth, which would otherwise
    // flicker through them.
    SetRenderStateCached(gfx::D3DRS_ZBIAS, kOverlayDepthBias);
    // Stage 0 takes colour and alpha from the texture factor alone, so textures and vertex colours
    // have no effect; disabling stage 1 ends the blending there.
    SetTextureStageStateCached(0, gfx::D3DTSS_COLORARG1, gfx::D3DTA_TFACTOR);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLOROP, gfx::D3DTOP_SELECTARG1);
    SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAARG1, gfx::D3DTA_TFACTOR);
    SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_SELECTARG1);
    SetTextureStageStateCached(1, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE);
    if (gfx::Device* device = GetEngineDevice()) {
        gfx::Matrix identity{};
        for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
        device->SetTransform(gfx::D3DTS_WORLD, identity);
    }
}

void DrawVolumeBox(const dxAABox& box) {
    const Vector3& a = box.min;
    const Vector3& b = box.max;
    // The corner order of OrientedBoxCorners.
    const Vector3 corners[8] = {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, a.z},
                                {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
    DrawSolidBox(corners, kVolumeOverlayColour);
}

// The order of the tests is the priority, as a cell can meet several: one with an NPC and an event
// shows the NPC's blue, and one with an event and a view flag shows the event's green.
uint32_t WalkableColour(const GroundCell& cell) {
    if (!cell.npcIds.empty()) return 0x800000FFu;
    if (cell.eventId != 0) return 0x8000FF00u;
    if ((cell.flags & kGroundStrictClosed) != 0) return 0x80FF0080u;
    if ((cell.flags & kGroundFlagViewA) != 0) return 0x808000FFu;
    if ((cell.flags & kGroundFlagViewB) != 0) return 0x800080FFu;
    if ((cell.flags & kGroundFlagViewC) != 0) return 0x8000FF80u;
    return 0x80FFFF00u;
}

// A cell the transport marks cover: open ground, a place without a cell
// record, or a special area laid on closed ground.
bool TransportMarkable(const CGroundAttrForCli& ground, int32_t x, int32_t y) {
    if (ground.IsWalkable(x, y, false)) return true;
    const GroundCell* cell = ground.GetCell(x, y);
    if (cell == nullptr) return true;
    // A cell that has the walkable flag but was refused by IsWalkable above stays unmarked, even
    // in a special area.
    return (cell->flags & kGroundWalkable) == 0 && ground.IsSpecialAreaCell(x, y);
}

}  // namespace

// Used by DrawCellOverlay for every cell it draws. A place without a cell record gets white in a
// special area and red elsewhere.
uint32_t CellOverlayColour(const CGroundAttrForCli& ground, int32_t x, int32_t y) {
    const GroundCell* cell = ground.GetCell(x, y);
    if (cell != nullptr && ground.IsWalkable(x, y, false)) return WalkableColour(*cell);
    // Reached only when IsWalkable said no, so magenta marks a cell whose own flag is open but
    // which is closed all the same.
    if (cell != nullptr && (cell->flags & kGroundWalkable) != 0) return 0x80FF00FFu;
    if (ground.IsSpecialAreaCell(x, y)) return 0x80FFFFFFu;
    return 0x80FF0000u;
}

void CFieldMap::DrawCellOverlay() {
    const int32_t mode = GetCellOverlayMode();
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    if (own == nullptr || mode == 0 || ground_.IsEmpty() || naviMesh_.Quads().empty()) return;
    const int32_t r = GetRenderRange(kMapObjectRange);
    int32_t px = 0, py = 0;
    ground_.WorldToCell(own->GetPosition(), &px, &py);
    // The right and bottom ends are exclusive. With a range of 10, a player in column 50 sees
    // columns 40 to 59; in column 3 the left end is held at 0 and columns 0 to 12 are drawn.
    const int32_t left = std::max(px - r, 0), right = std::min(px + r, ground_.Width());
    const int32_t top = std::max(py - r, 0), bottom = std::min(py + r, ground_.Height());
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            // Mode 2 turns the last argument off; every other non-zero mode leaves it on.
            naviMesh_.DrawCell(x, y, CellOverlayColour(ground_, x, y), false, mode != kOverlayNoDepthTest);
        }
    }
}

void CFieldMap::DrawDebugOverlays() {
    const bool octreeView = GetOctreeOverlay() > 0;
    const bool volumeView = GetVolumeOverlay() > 0;
    // Leaves before any render state is touched when there is nothing to show.
    if (!GetSkyFlag() || (!octreeView && !volumeView)) return;
    SetDebugWireframeStates();
    if (octreeView) {
        if (const dxOctree* picking = GetGroundPickOctree()) {
            // The list holds plain pointers to geometry sets and is used up at once, within this
            // call.
            std::vector<dxOctGeomSet*> leaves;
            picking->CollectLeafGeometry(leaves);
            for (const dxOctGeomSet* set : leaves) DrawMeshTriangles(*set);
        }
    }
    // Only the bias and the fill mode are put back before the boxes, which are drawn solid; the
    // blending and the disabled depth writes set above are not reset here.
    SetRenderStateCached(platform::gfx::D3DRS_ZBIAS, 0);
    SetRenderStateCached(platform::gfx::D3DRS_FILLMODE, platform::gfx::D3DFILL_SOLID);
    if (volumeView && groundModel_) {
        for (const dxAABox& box : groundModel_->OctreeObjectBoxes()) DrawVolumeBox(box);
    }
}

void CFieldMap::MarkTransportAreas() {
    const int32_t key = GetKnightWarAreaId();
    if (key <= 0) return;
    const TransportAreaRecord row = CBeginnerAreaInfoContainer::Instance().Find(key);
    // The row must carry the very id it was looked up by; any other result marks nothing.
    if (row.mapId != key) return;
    // Read once, so all four sides are coloured by the same state even if the battle starts or
    // ends meanwhile.
    const bool battle = IsGroupBattleRunning();
    for (int32_t b = 0; b < kWarSides; ++b) {
        const KWarGroupRecord group = FindKWarGroupRecord(GetKWarGroupId(b));
        // During a battle a side without a valid group gets no marks. Outside one, all four sides
        // are marked in their fixed colours, whatever their group.
        if (battle && group.groupId < 0) continue;
        const uint32_t colour = battle ? group.colour : kSideColours[static_cast<size_t>(b)];
        // Marks past the grid's edges would never be drawn: the rectangle is
        // held to the grid so that a wild table row costs nothing.
        const int32_t left = std::max(row.cornerA[b].x, 0), right = std::min(row.cornerB[b].x, ground_.Width() - 1);
        // Both ends are inclusive here, hence the - 1: rows -5 to 250 on a grid 200 high become 0
        // to 199. cornerA must hold the lower values, as a reversed pair gives an empty loop.
        const int32_t top = std::max(row.cornerA[b].y, 0), bottom = std::min(row.cornerB[b].y, ground_.Height() - 1);
        for (int32_t y = top; y <= bottom; ++y) {
            for (int32_t x = left; x <= right; ++x) {
                // A cell inside two sides' rectangles is added once for each of them, in side
                // order.
                if (TransportMarkable(ground_, x, y)) naviMesh_.AddMark(x, y, colour);
            }
        }
    }
}
