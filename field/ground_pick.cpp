// Ground picking: the ray through the mouse and the mesh cell it hits.
#include <algorithm>
#include <cmath>

#include "engine3d/math3d.h"
#include "engine3d/octree.h"
#include "field/field_map.h"
#include "field/map_services.h"
#include "field/navigate_mesh.h"

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// How far the mouse's ray reaches: on the picking octree in world units, on
// the navigation mesh in cells round the centre cell.
constexpr float kGroundPickReach = 12700.0f;
// PickCell walks block starts from centre - 127 in steps of 3 while below centre + 127. With the
// centre at 200 the starts run from 73 to 325, 85 on each axis.
constexpr int32_t kGroundPickCells = 127;

// The picking octree of the map when it holds geometry.
const dxOctree* PickingTree() {
    // A tree without levels counts as no tree, so picking falls back to the navigation mesh
    // instead of missing everywhere.
    const dxOctree* tree = GetGroundPickOctree();
    return tree != nullptr && tree->Levels() > 0 ? tree : nullptr;
}

}  // namespace

// Undoes the projection, then the view: the mouse becomes a view-space point at depth 1, which the
// inverse view's rows turn into a world direction, and its translation row gives the origin. The
// direction is not unit length. Width, height and the projection's two diagonal terms must be
// non-zero, as they are divisors.
void ScreenPointToRay(int32_t mouseX, int32_t mouseY, int32_t width, int32_t height, const Matrix4& projection,
                      const Matrix4& view, Vector3* origin, Vector3* direction) {
    // Maps 0..width to -1..1 before dividing by the projection scale: mouse 600 of 800 with scale
    // 1 gives 0.5.
    const float vx = (2.0f * static_cast<float>(mouseX) / static_cast<float>(width) - 1.0f) / projection.m[0][0];
    // Negated because window y grows downwards while view y grows upwards.
    const float vy = -((2.0f * static_cast<float>(mouseY) / static_cast<float>(height) - 1.0f) / projection.m[1][1]);
    Matrix4 m;
    // A view without an inverse falls back to a default matrix, so both outputs are still written.
    if (!AffineInverse(&m, view)) m = Matrix4{};
    *direction = {vx * m.m[0][0] + vy * m.m[1][0] + m.m[2][0], vx * m.m[0][1] + vy * m.m[1][1] + m.m[2][1],
                  vx * m.m[0][2] + vy * m.m[1][2] + m.m[2][2]};
    *origin = {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Picks in two passes: the first tests 3 x 3 blocks as flat quads and keeps the hit block nearest
// the centre cell, the second tests that block's own cells for the exact cell and point. Any
// output may be null. On a false return the outputs given hold -1, -1 and the zero point.
bool CNaviMeshForCli::PickCell(int32_t cx, int32_t cy, int32_t r, const Vector3& o, const Vector3& d,
                               int32_t* cellX, int32_t* cellY, Vector3* point) const {
    if (cellX != nullptr) *cellX = -1;
    if (cellY != nullptr) *cellY = -1;
    if (point != nullptr) *point = {};
    const std::vector<NaviMeshQuad>& quads = Quads();
    const int32_t w = Width(), h = Height();
    if (quads.empty() || w <= 0 || h <= 0) return false;
    const std::vector<Vector3>& vertices = Vertices();
    // An index outside the vertex list yields the zero vector instead of reading out of bounds.
    const auto vertex = [&vertices](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < vertices.size() ? vertices[static_cast<size_t>(index)]
                                                                          : Vector3{};
    };
    // Clamps only the upper side, so a block that overhangs the mesh takes its corners from the
    // last row or column. Callers must pass x and y of at least 0, which the loops' max with 0
    // ensures.
    const auto quad = [&](int32_t x, int32_t y) -> const NaviMeshQuad& {
        return quads[static_cast<size_t>(std::min(y, h - 1) * w + std::min(x, w - 1))];
    };
    bool kept = false;
    int32_t bestX = 0, bestY = 0;
    int64_t bestScore = 0;
    for (int32_t bx = std::max(cx - r, 0); bx < cx + r; bx += 3) {
        for (int32_t by = std::max(cy - r, 0); by < cy + r; by += 3) {
            const Vector3 tl = vertex(quad(bx, by).topLeft);
            const Vector3 tr = vertex(quad(bx + 2, by).topRight);
            const Vector3 bl = vertex(quad(bx, by + 2).bottomLeft);
            const Vector3 br = vertex(quad(bx + 2, by + 2).bottomRight);
            float distance = 0;
            Vector3 a = tl, b = tr, c = bl;
            bool hit = RayHitsTriangle(o, d, tl, tr, bl, &distance);
            if (!hit) {
                // The block is split along its tr-bl diagonal. The corners of the half that was
                // hit stay in a, b and c for the normal below.
                a = tr, b = br, c = bl;
                hit = RayHitsTriangle(o, d, tr, br, bl, &distance);
            }
            if (!hit) continue;
            // The normal of the block's ground points down: a ray from above
            // meets it at 90 degrees or less, a ray from below is refused.
            Vector3 normal = Vec3Cross(Sub(c, a), Sub(b, a));
            const float length = std::sqrt(Dot(normal, normal));
            // Only the sign of the dot product matters below; the check keeps a triangle without
            // area from dividing by zero.
            if (length > 0) normal = {normal.x / length, normal.y / length, normal.z / length};
            if (Dot(normal, d) < 0) continue;
            // Ranks blocks by the squared cell distance of their first cell from the centre, not
            // by distance along the ray. With the centre at (50, 50), block (48, 51) scores 4 + 1
            // = 5 and beats (45, 51) with 26. On a tie the block found first stays.
            const int64_t score = static_cast<int64_t>(bx - cx) * (bx - cx) + static_cast<int64_t>(by - cy) * (by - cy);
            if (!kept || score < bestScore) {
                kept = true;
                bestScore = score;
                bestX = bx;
                bestY = by;
            }
        }
    }
    if (!kept) return false;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            const int32_t x = bestX + i, y = bestY + j;
            // A block at the edge can reach past the mesh: with w = 100 and bestX = 99, columns
            // 100 and 101 are skipped.
            if (x >= w || y >= h) continue;
            const NaviMeshQuad& q = quads[static_cast<size_t>(y * w + x)];
            const Vector3 tl = vertex(q.topLeft), bl = vertex(q.bottomLeft), tr = vertex(q.topRight),
                          br = vertex(q.bottomRight);
            float distance = 0;
            // The second triangle is tested only when the first misses, so distance belongs to the
            // one that was hit. The first cell hit in this order ends the search.
            if (!RayHitsTriangle(o, d, tl, bl, tr, &distance) && !RayHitsTriangle(o, d, bl, br, tr, &distance)) continue;
            if (point != nullptr) *point = {o.x + d.x * distance, o.y + d.y * distance, o.z + d.z * distance};
            if (cellX != nullptr) *cellX = x;
            if (cellY != nullptr) *cellY = y;
            return true;
        }
    }
    return false;
}

bool CFieldMap::HasGroundPicking() const { return PickingTree() != nullptr || !naviMesh_.Quads().empty(); }

// Uses the octree when it has geometry and the mesh only when it has none; an octree miss does not
// go on to the mesh. The centre cell matters only to the mesh search. The three outputs must not
// be null.
bool CFieldMap::PickGroundCell(const Vector3& origin, const Vector3& direction, int32_t centreX, int32_t centreY,
                               int32_t* cellX, int32_t* cellY, Vector3* point) const {
    *cellX = -1;
    *cellY = -1;
    *point = {};
    const dxOctree* tree = PickingTree();
    if (tree == nullptr) {
        return naviMesh_.PickCell(centreX, centreY, kGroundPickCells, origin, direction, cellX, cellY, point);
    }
    const float length = std::sqrt(Dot(direction, direction));
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(length > 0.0f)) return false;
    // The unit direction makes the reach count in world units: (0, -2, 0) becomes (0, -1, 0).
    const dxOctreeRay ray{origin, {direction.x / length, direction.y / length, direction.z / length}, kGroundPickReach, 0};
    dxOctreeHit hit;
    if (!tree->RayPickNearest(ray, &hit)) return false;
    // Tested before any output is written, so a hit off the ground leaves the cell at -1, -1.
    if (ground_.IsEmpty() || !ground_.IsInsideX(hit.point.x) || !ground_.IsInsideZ(hit.point.z)) return false;
    ground_.WorldToCell(hit.point, cellX, cellY);
    *point = hit.point;
    return true;
}
