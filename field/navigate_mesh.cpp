/*
 * Builds a height mesh from the ground attribute grid, answers height queries by casting a ray
 * straight down on it, and draws single cells as coloured overlays. BuildFromGround makes a vertex
 * per grid corner and a quad per cell; queries and drawing read only these, so it must run again
 * after the ground changes. Cells are 100 units wide and the grid is centred on the origin, with x
 * growing by column and z falling by row. Without quads, heights are 0 and nothing is drawn.
 */
#include "field/navigate_mesh.h"

#include <cmath>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/gfx/direct3d.h"

namespace {

// Live meshes, the current one last.
std::vector<CNavigateMesh*>& LiveMeshes() {
    static std::vector<CNavigateMesh*> meshes;
    return meshes;
}

// Ground higher than this above the query point is missed, since the ray only looks down.
constexpr float kRayStart = 20000.0f;
constexpr int32_t kMaxSide = 256;

// Cuts toward zero and pins what a plain cast leaves undefined: NaN gives 0, values out of range
// the nearest int32_t limit.
int32_t Trunc(float v) {
    if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0f) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

// Solves for the weights u and v of the hit point and the ray parameter t. Edges and corners count
// as hits, and so do both faces, as the sign of det is not tested. The distance is written only on
// a hit and counts in lengths of direction, so it is a true distance only for a unit vector.
bool RayHitsTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                     const Vector3& c, float* distance) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = Cross(direction, e2);
    const float det = Dot(e1, p);
    // Zero means a ray parallel to the triangle's plane or a triangle without area.
    if (det == 0.0f) return false;
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    const float u = Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = Cross(s, e1);
    const float v = Dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float t = Dot(e2, q) * inv;
    if (t < 0.0f) return false;
    *distance = t;
    return true;
}

CNavigateMesh::CNavigateMesh(const CGroundAttribute& ground) : ground_(ground) { LiveMeshes().push_back(this); }

// Erases by value, so meshes may die in any order and Current falls back to the newest one left.
CNavigateMesh::~CNavigateMesh() { std::erase(LiveMeshes(), this); }

CNavigateMesh& CNavigateMesh::Current() {
    // Calling back() on an empty list is undefined, so the field map singleton is brought up
    // first.
    if (LiveMeshes().empty()) CFieldMap::Instance();
    return *LiveMeshes().back();
}

void CNavigateMesh::Clear() {
    vertices_.clear();
    quads_.clear();
}

void CNavigateMesh::BuildFromGround() {
    // Grids of this client are at most 256 x 256 cells; a larger header
    // gets no mesh rather than billions of vertices.
    if (ground_.Width() > kMaxSide || ground_.Height() > kMaxSide) {
        // With both sides 0, HeightUnder's range check refuses every cell.
        width_ = height_ = 0;
        Clear();
        return;
    }
    width_ = static_cast<uint16_t>(ground_.Width());
    height_ = static_cast<uint16_t>(ground_.Height());
    const int32_t w = width_, h = height_;
    // Corners outnumber cells by one each way: a 3 x 2 grid has 12 vertices and 6 quads.
    vertices_.assign(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), Vector3{});
    quads_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), NaviMeshQuad{});
    const size_t cellCount = ground_.CellCount();
    for (size_t v = 0; v < vertices_.size(); ++v) {
        const int32_t c = static_cast<int32_t>(v % static_cast<size_t>(w + 1));
        const int32_t r = static_cast<int32_t>(v / static_cast<size_t>(w + 1));
        // A corner takes the mean height of the walkable cells touching it, and of the others only
        // if none is walkable. Walkable 100 and 200 beside a blocked 900 give 150, so a wall does
        // not lift the floor next to it.
        float walkSum = 0, plainSum = 0;
        int32_t walkCount = 0, plainCount = 0;
        static constexpr int32_t kTouch[4][2] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}};
        for (const auto& t : kTouch) {
            const int32_t cx = c + t[0], cy = r + t[1];
            // Corners on the border touch only one or two cells.
            if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
            // The ground may hold fewer cells than its width and height promise; those are passed
            // over.
            if (static_cast<size_t>(cy) * static_cast<size_t>(w) + static_cast<size_t>(cx) >= cellCount) continue;
            const GroundCell* cell = ground_.GetCell(cx, cy);
            if ((cell->flags & kGroundWalkable) != 0) {
                walkSum += static_cast<float>(cell->height);
                ++walkCount;
            } else {
                plainSum += static_cast<float>(cell->height);
                ++plainCount;
            }
        }
        float y = 0.0f;
        if (walkCount > 0) {
            y = walkSum / static_cast<float>(walkCount);
        } else if (plainCount > 0) {
            y = plainSum / static_cast<float>(plainCount);
        }
        // Doubling before the subtraction keeps odd sizes in whole numbers: width 3 puts the
        // corners at x -150, -50, 50 and 150.
        vertices_[v] = Vector3{static_cast<float>((2 * c - w) * 50), y, static_cast<float>((h - 2 * r) * 50)};
    }
    const auto vertex = [&](size_t index) {
        return index < vertices_.size() ? static_cast<int32_t>(index) : NaviMeshQuad::kNone;
    };
    // Dividing by w is sound here, as the loop runs only when there are quads and w is then above
    // 0.
    for (size_t i = 0; i < quads_.size(); ++i) {
        const size_t c = i % static_cast<size_t>(w), r = i / static_cast<size_t>(w);
        const size_t row = static_cast<size_t>(w + 1);
        NaviMeshQuad& q = quads_[i];
        q.topLeft = vertex(r * row + c);
        q.bottomLeft = vertex((r + 1) * row + c);
        q.topRight = vertex(r * row + c + 1);
        q.bottomRight = vertex((r + 1) * row + c + 1);
        q.cell = i < cellCount ? static_cast<int32_t>(i) : NaviMeshQuad::kNone;
    }
}

// Tries the quad's two triangles, split along the diagonal from bottom left to top right. A result
// of 0 can mean a cell off the grid or a miss as well as ground at height 0.
float CNavigateMesh::HeightUnder(int32_t column, int32_t row, float startX, float startY, float startZ) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0.0f;
    const size_t index = static_cast<size_t>(row) * width_ + static_cast<size_t>(column);
    if (index >= quads_.size()) return 0.0f;
    const NaviMeshQuad& q = quads_[index];
    if (q.topLeft == NaviMeshQuad::kNone || q.bottomLeft == NaviMeshQuad::kNone ||
        q.topRight == NaviMeshQuad::kNone) {
        return 0.0f;
    }
    const Vector3 origin{startX, startY, startZ};
    const Vector3 down{0.0f, -1.0f, 0.0f};
    const Vector3& tl = vertices_[static_cast<size_t>(q.topLeft)];
    const Vector3& bl = vertices_[static_cast<size_t>(q.bottomLeft)];
    const Vector3& tr = vertices_[static_cast<size_t>(q.topRight)];
    float t = 0.0f;
    // The direction has length 1, so t is the drop: from 20000 down to ground at 350, t is 19650
    // and the result 350.
    if (RayHitsTriangle(origin, down, tl, bl, tr, &t)) return startY - t;
    if (q.bottomRight == NaviMeshQuad::kNone) return 0.0f;
    const Vector3& br = vertices_[static_cast<size_t>(q.bottomRight)];
    if (RayHitsTriangle(origin, down, bl, br, tr, &t)) return startY - t;
    return 0.0f;
}

// The cell comes from the position cut to hundredths, the ray from whole units. On a map 10 wide,
// x 120.5 gives (500 + 120.5) * 0.01, column 6, with the ray at x 120. The cut can put the ray on
// the cell's edge, which still hits because edges count.
float CNavigateMesh::GetHeightAt(const Vector3& p) const {
    if (quads_.empty()) return 0.0f;
    const double px = static_cast<double>(Trunc(p.x * 100.0f)) * 0.01;
    const double pz = static_cast<double>(Trunc(p.z * 100.0f)) * 0.01;
    const int32_t column = static_cast<int32_t>((width_ * 100.0 * 0.5 + px) * 0.01);
    const int32_t row = static_cast<int32_t>((height_ * 100.0 * 0.5 - pz) * 0.01);
    const float startY = static_cast<float>(Trunc(p.y)) + kRayStart;
    return HeightUnder(column, row, static_cast<float>(Trunc(p.x)), startY, static_cast<float>(Trunc(p.z)));
}

// Aims at the cell's centre: column 0 of 10 gives 50 - 500 = -450. That point lies on the quad's
// diagonal, so the height is the mean of the bottom left and top right corners.
float CNavigateMesh::GetHeightAtCell(int32_t column, int32_t row) const {
    if (quads_.empty()) return 0.0f;
    const float x = static_cast<float>(column * 100 + 50 - width_ * 50);
    const float z = static_cast<float>(height_ * 50 - (row * 100 + 50));
    return HeightUnder(column, row, x, kRayStart, z);
}

// With blend the cell is a filled, translucent quad, without it a wireframe.
void CNavigateMesh::DrawCell(int32_t column, int32_t row, uint32_t colour, bool blend, bool depthTest) const {
    namespace gfx = platform::gfx;
    if (quads_.empty() || column < 0 || row < 0) return;
    const size_t index = static_cast<size_t>(row) * width_ + static_cast<size_t>(column);
    if (index >= quads_.size()) return;
    const NaviMeshQuad& q = quads_[index];
    if (q.topLeft < 0 || q.bottomLeft < 0 || q.topRight < 0 || q.bottomRight < 0) return;
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return;
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // The layout must match the vertex format set below: three floats of position, then a 32-bit
    // colour.
    static_assert(sizeof(Vertex) == 16);
    Vertex v[4];
    const int32_t order[4] = {q.topLeft, q.bottomLeft, q.topRight, q.bottomRight};
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = vertices_[static_cast<size_t>(order[i])];
        v[i] = Vertex{p.x, p.y, p.z, colour};
    }
    // The same diagonal as in HeightUnder, so the overlay lies on the surface the queries measure.
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 3, 2, 1};
    // The vertices are already in world coordinates.
    device->SetTransform(gfx::D3DTS_WORLD, gfx::Matrix::Identity());
    SetRenderStateCached(gfx::D3DRS_LIGHTING, 0);
    SetRenderStateCached(gfx::D3DRS_CULLMODE, gfx::D3DCULL_NONE);
    SetVertexShaderCached(gfx::D3DFVF_XYZ | gfx::D3DFVF_DIFFUSE);
    // Turns texturing off, leaving the vertex colour.
    SetTextureStageStateCached(0, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, blend ? 1 : 0);
    if (blend) {
        SetRenderStateCached(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
        SetRenderStateCached(gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_INVSRCALPHA);
    }
    SetRenderStateCached(gfx::D3DRS_ZENABLE, depthTest ? 1 : 0);
    if (!blend) SetRenderStateCached(gfx::D3DRS_FILLMODE, gfx::D3DFILL_WIREFRAME);
    DrawIndexedPrimitiveUPWrapped(gfx::D3DPT_TRIANGLELIST, 0, 4, 2, kIndices, gfx::D3DFMT_INDEX16, v, sizeof(Vertex));
    // Only the fill mode is put back; the other states stay as set here for whatever draws next.
    if (!blend) SetRenderStateCached(gfx::D3DRS_FILLMODE, gfx::D3DFILL_SOLID);
}
