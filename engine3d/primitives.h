#pragma once
// Untextured shapes: filled rectangles and axis-aligned lines recorded into
// the global 2D draw list, and 3D debug shapes (solid boxes, a quad, leaf
// meshes) drawn at once from caller memory.
#include <cstdint>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/draw_object.h"
#include "engine3d/octree_geometry.h"

struct Prim2DVertex {
    float x = 0, y = 0;
    uint32_t colour = 0;
};

struct PrimRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The 2D primitive drawer; it holds no device resources.
class CDrawPrim : public CDrawObject {
public:
    enum Type : int32_t { kLineList = 0, kLineStrip = 1, kRectList = 2 };
    static constexpr uint32_t kNoBlend = 1;  // flags bit 0: alpha blending off for the primitive

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override { return true; }
    bool InvalidateDeviceObjects() override { return true; }
    bool DeleteDeviceObjects() override { return true; }

    // 0 without a device, else 1 (also when the list does not record).
    int32_t DrawPrimitive2D(int32_t type, const Prim2DVertex* vertices, float depth, int32_t count, uint32_t flags);
    int32_t FillRect(const PrimRect& rect, float depth, uint32_t colour, uint32_t flags);
};

// (left, top), (right, top), (right, bottom), (left, bottom).
void MakeRectCorners(const PrimRect& rect, Prim2DVertex out[4], uint32_t colour);

// Corners 0-7 of a box: centre plus or minus half its size along each axis,
// signs (-,+,-), (+,+,-), (+,-,-), (-,-,-), (-,+,+), (+,+,+), (+,-,+), (-,-,+).
void OrientedBoxCorners(const OrientedBox& box, Vector3 out[8]);

// Each returns the triangles drawn (0 without a device).
int32_t DrawSolidBox(const Vector3 corners[8], uint32_t colour);
int32_t DrawCollisionBox(const OrientedBox& box, uint32_t colour);
int32_t DrawQuad3D(const Vector3 corners[4], uint32_t colour);
// The leaf geometry of the scene octree in one draw per batch of every level
// that holds its own positions, each triangle's corners mapped through the
// batch's vertex references to the level's positions (a triangle naming a
// position the level lacks is left out).
int32_t DrawMeshTriangles(const dxOctGeomSet& set);
