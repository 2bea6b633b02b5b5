/*
 * Draws plain coloured shapes in two ways. 2D lines and rectangles all become axis-aligned
 * rectangles recorded into the global draw list, with the first texture stage switched to the
 * vertex colour around them and put back afterwards. The 3D shapes go straight to the device
 * through the cached state setters, from vertices built on the stack or borrowed from the mesh.
 * Without an engine device the draw functions return 0 and neither record nor draw.
 */
#include "engine3d/primitives.h"

#include <bit>
#include <cmath>

#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"

using platform::gfx::Device;
using platform::gfx::Texture;
namespace gfx = platform::gfx;
using gfx::D3DFVF_DIFFUSE, gfx::D3DFVF_NORMAL, gfx::D3DFVF_XYZ, gfx::D3DFMT_INDEX16, gfx::D3DPT_TRIANGLELIST,
    gfx::D3DPT_TRIANGLESTRIP, gfx::D3DRS_ALPHABLENDENABLE, gfx::D3DRS_ALPHATESTENABLE, gfx::D3DRS_CULLMODE,
    gfx::D3DRS_DESTBLEND, gfx::D3DRS_FOGENABLE, gfx::D3DRS_LIGHTING, gfx::D3DRS_SRCBLEND, gfx::D3DRS_TEXTUREFACTOR,
    gfx::D3DRS_ZENABLE, gfx::D3DRS_ZWRITEENABLE, gfx::D3DTA_DIFFUSE, gfx::D3DTOP_DISABLE, gfx::D3DTOP_MODULATE,
    gfx::D3DTOP_SELECTARG1, gfx::D3DTSS_ALPHAARG1, gfx::D3DTSS_ALPHAOP, gfx::D3DTSS_COLORARG1, gfx::D3DTSS_COLORARG2,
    gfx::D3DTSS_COLOROP;

namespace {

bool HasDevice() { return GetEngineDevice() != nullptr; }

// Compares bit patterns, so 0.0 and -0.0 differ and the smallest rounding difference makes a line
// count as slanted.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void Quad(dxDrawList2D& list, float x, float y, float w, float h, float depth, uint32_t colour) {
    list.DrawRectDepth(x, y, w, h, 0, 0, 0, 0, depth, colour);
}

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// A zero-length product is returned as it is, so a face with no area gets a zero normal instead of
// a division by zero.
Vector3 UnitCross(const Vector3& a, const Vector3& b) {
    const Vector3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const float length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    return length > 0 ? Vector3{c.x / length, c.y / length, c.z / length} : c;
}

struct StageStateValue {
    uint32_t stage, type, value;
};

}  // namespace

// The order goes round the rectangle, so corners 0 and 2 lie opposite each other; the kRectList
// branch of DrawPrimitive2D relies on that.
void MakeRectCorners(const PrimRect& r, Prim2DVertex out[4], uint32_t colour) {
    out[0] = {r.left, r.top, colour};
    out[1] = {r.right, r.top, colour};
    out[2] = {r.right, r.bottom, colour};
    out[3] = {r.left, r.bottom, colour};
}

int32_t CDrawPrim::FillRect(const PrimRect& rect, float depth, uint32_t colour, uint32_t flags) {
    Prim2DVertex corners[4];
    MakeRectCorners(rect, corners, colour);
    return DrawPrimitive2D(kRectList, corners, depth, 4, flags);
}

// An unknown type or too small a count draws nothing yet still returns 1. The texture and the
// rotation are left cleared on return, so a caller that needs them sets them again.
int32_t CDrawPrim::DrawPrimitive2D(int32_t type, const Prim2DVertex* v, float depth, int32_t count,
                                   uint32_t flags) {
    Device* device = GetEngineDevice();
    if (!device) return 0;
    dxDrawList2D& list = GetDrawList2D();
    uint32_t colourArg = 0, alphaArg = 0;
    device->GetTextureStageState(0, D3DTSS_COLORARG1, &colourArg);
    device->GetTextureStageState(0, D3DTSS_ALPHAARG1, &alphaArg);
    list.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    list.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const bool noBlend = (flags & kNoBlend) != 0;
    if (noBlend) list.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    if (list.CurrentTexture()) list.SetTexture(std::shared_ptr<Texture>());
    if (list.Angle() != 0 || list.OffsetX() != 0 || list.OffsetY() != 0) list.SetRotation(0, 0, 0);
    if (type == kLineList) {
        // Each pair of points is its own line, and an odd last point is ignored. The line becomes
        // a rectangle one unit thick in the first point's colour: (10, 5) to (50, 5) gives 40 by 1
        // at (10, 5).
        for (int32_t i = 0; i + 1 < count; i += 2) {
            const Prim2DVertex& a = v[i];
            const Prim2DVertex& b = v[i + 1];
            const bool sameX = SameBits(a.x, b.x), sameY = SameBits(a.y, b.y);
            if (!sameX && !sameY) continue;
            if (!sameX) {
                Quad(list, a.x, a.y, b.x - a.x, 1, depth, a.colour);
            } else {
                Quad(list, a.x, a.y, 1, b.y - a.y, depth, a.colour);
            }
        }
    } else if (type == kLineStrip) {
        for (int32_t i = 1; i < count; ++i) {
            const Prim2DVertex& a = v[i - 1];
            const Prim2DVertex& b = v[i];
            if (SameBits(a.x, b.x)) {
                Quad(list, a.x, a.y, 1, b.y - a.y, depth, a.colour);
            } else if (SameBits(a.y, b.y)) {
                Quad(list, a.x, a.y, b.x - a.x, 1, depth, a.colour);
            } else {
                // A slanted segment ends the whole strip and the segments before it stay drawn,
                // whereas the line list above skips just the slanted pair.
                break;
            }
        }
    } else if (type == kRectList) {
        // Only corners 0 and 2 and the colour of corner 0 count. A FillRect with left 10, top 20,
        // right 110, bottom 70 gives 100 by 50 at (10, 20).
        for (int32_t i = 0; i + 3 < count; i += 4) {
            Quad(list, v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 2].y - v[i].y, depth, v[i].colour);
        }
    }
    list.SetTextureStageState(0, D3DTSS_COLORARG1, colourArg);
    list.SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg);
    // Blending is switched on here rather than restored, so it is on after a kNoBlend call
    // whatever it was before.
    if (noBlend) list.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    return 1;
}

// Each corner is reached from the centre by half the size along each axis, so the axes need unit
// length for the size to hold. With world-aligned axes, the centre at the origin and size (2, 4,
// 6), corner 0 is (-1, 2, -3).
void OrientedBoxCorners(const OrientedBox& box, Vector3 out[8]) {
    static constexpr int kSigns[8][3] = {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1},
                                         {-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1}};
    const float half[3] = {box.size.x / 2, box.size.y / 2, box.size.z / 2};
    for (int i = 0; i < 8; ++i) {
        Vector3 p = box.centre;
        for (int a = 0; a < 3; ++a) {
            const float s = static_cast<float>(kSigns[i][a]) * half[a];
            p.x += box.axis[a].x * s;
            p.y += box.axis[a].y * s;
            p.z += box.axis[a].z * s;
        }
        out[i] = p;
    }
}

int32_t DrawSolidBox(const Vector3 c[8], uint32_t colour) {
    if (!HasDevice()) return 0;
    // Two triangles a face, as indices into the corner order of OrientedBoxCorners. The first
    // three corners also give the normal, which points outwards: on a world-aligned box of side 2,
    // face 0 gives (2, 0, 0) x (2, -2, 0) = (0, 0, -4), so (0, 0, -1). Reordering an entry changes
    // both lighting and culling.
    static constexpr int kFaces[6][6] = {{0, 1, 2, 2, 3, 0}, {5, 4, 7, 7, 6, 5}, {4, 0, 3, 3, 7, 4},
                                         {1, 5, 6, 6, 2, 1}, {4, 5, 1, 1, 0, 4}, {3, 2, 6, 6, 7, 3}};
    float vertices[36][6];
    for (int f = 0; f < 6; ++f) {
        const Vector3& p0 = c[kFaces[f][0]];
        const Vector3 normal = UnitCross(Sub(c[kFaces[f][1]], p0), Sub(c[kFaces[f][2]], p0));
        for (int k = 0; k < 6; ++k) {
            const Vector3& p = c[kFaces[f][k]];
            float* out = vertices[f * 6 + k];
            out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = normal.x, out[4] = normal.y, out[5] = normal.z;
        }
    }
    // Cull mode 3 drops counterclockwise triangles, and blend factors 5 and 6 are source alpha and
    // its inverse. Lighting is on, which is why the vertices carry normals.
    static constexpr StageStateValue kRender[] = {{0, D3DRS_ZENABLE, 1},        {0, D3DRS_ZWRITEENABLE, 1},
                                             {0, D3DRS_CULLMODE, 3},       {0, D3DRS_ALPHATESTENABLE, 0},
                                             {0, D3DRS_ALPHABLENDENABLE, 1}, {0, D3DRS_SRCBLEND, 5},
                                             {0, D3DRS_DESTBLEND, 6},      {0, D3DRS_LIGHTING, 1},
                                             {0, D3DRS_FOGENABLE, 0}};
    for (const StageStateValue& s : kRender) SetRenderStateCached(s.type, s.value);
    SetRenderStateCached(D3DRS_TEXTUREFACTOR, colour);
    // Argument 3 is the texture factor set above. Its colour multiplies the lit diffuse, and alpha
    // comes from it alone, so the lighting does not change the box's opacity.
    static constexpr StageStateValue kStages[] = {{0, D3DTSS_COLORARG1, D3DTA_DIFFUSE}, {0, D3DTSS_COLORARG2, 3},
                                             {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_ALPHAARG1, 3},
                                             {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {1, D3DTSS_COLOROP, D3DTOP_DISABLE}};
    for (const StageStateValue& s : kStages) SetTextureStageStateCached(s.stage, s.type, s.value);
    SetVertexShaderCached(D3DFVF_XYZ | D3DFVF_NORMAL);
    SetPixelShaderCached(0);
    DrawPrimitiveUPWrapped(D3DPT_TRIANGLELIST, 12, vertices, 24);
    return 12;
}

int32_t DrawCollisionBox(const OrientedBox& box, uint32_t colour) {
    Vector3 corners[8];
    OrientedBoxCorners(box, corners);
    return DrawSolidBox(corners, colour);
}

// The corners form a strip, triangles 0-1-2 and 1-2-3, so they must run in a Z, as (0, 0), (1, 0),
// (0, 1), (1, 1), and not round the edge. The cull mode is not set and stays as last left.
int32_t DrawQuad3D(const Vector3 q[4], uint32_t colour) {
    if (!HasDevice()) return 0;
    static constexpr StageStateValue kRender[] = {{0, D3DRS_ZENABLE, 1},          {0, D3DRS_ZWRITEENABLE, 1},
                                             {0, D3DRS_ALPHATESTENABLE, 0},  {0, D3DRS_ALPHABLENDENABLE, 1},
                                             {0, D3DRS_SRCBLEND, 5},         {0, D3DRS_DESTBLEND, 6},
                                             {0, D3DRS_LIGHTING, 0},         {0, D3DRS_FOGENABLE, 0}};
    for (const StageStateValue& s : kRender) SetRenderStateCached(s.type, s.value);
    static constexpr StageStateValue kStages[] = {{0, D3DTSS_COLORARG1, D3DTA_DIFFUSE}, {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
                                             {0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                                             {1, D3DTSS_COLOROP, D3DTOP_DISABLE}};
    for (const StageStateValue& s : kStages) SetTextureStageStateCached(s.stage, s.type, s.value);
    SetVertexShaderCached(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    SetPixelShaderCached(0);
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    } vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {q[i].x, q[i].y, q[i].z, colour};
    DrawPrimitiveUPWrapped(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(Vertex));
    return 2;
}

// Sets only the vertex format and the pixel shader, so colour, blending and depth follow the
// states already on the device.
int32_t DrawMeshTriangles(const dxOctGeomSet& set) {
    if (!HasDevice()) return 0;
    int32_t drawn = 0;
    std::vector<uint16_t> indices;
    for (const auto& mesh : set.Meshes()) {
        for (const dxOctGeomLod& lod : mesh->lods) {
            // Indices are 16 bits wide, so a level with more than 65535 positions is skipped
            // whole.
            if (lod.positions.empty() || lod.positions.size() > 0xFFFF) continue;
            for (const dxOctGeomBatch& batch : lod.batches) {
                indices.clear();
                for (size_t t = 0; t + 2 < batch.triangles.size(); t += 3) {
                    uint16_t corner[3];
                    bool inside = true;
                    for (int k = 0; k < 3 && inside; ++k) {
                        // The triangle names a vertex reference, and the reference names a
                        // position: if references 0, 1 and 2 hold positions 7, 8 and 9, triangle
                        // 0, 1, 2 is sent as 7, 8, 9. The reference must be checked before it is
                        // read, so the order of the two tests matters.
                        const uint16_t ref = batch.triangles[t + k];
                        inside = ref < batch.vertices.size() && batch.vertices[ref].position < lod.positions.size();
                        if (inside) corner[k] = batch.vertices[ref].position;
                    }
                    if (inside) indices.insert(indices.end(), corner, corner + 3);
                }
                if (indices.empty()) continue;
                const auto triangles = static_cast<uint32_t>(indices.size() / 3);
                SetVertexShaderCached(D3DFVF_XYZ);
                SetPixelShaderCached(0);
                DrawIndexedPrimitiveUPWrapped(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(lod.positions.size()),
                                              triangles, indices.data(), D3DFMT_INDEX16, lod.positions.data(),
                                              sizeof(Vector3));
                drawn += static_cast<int32_t>(triangles);
            }
        }
    }
    return drawn;
}
