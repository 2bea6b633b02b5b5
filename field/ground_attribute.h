#pragma once
// The map's ground-cell grid: cells 100 units wide on a grid of width x
// height cells centred on the origin.
#include <cstdint>

class CGroundAttribute {
public:
    static constexpr float kCellSize = 100.0f;

    // The grid of the current map (0 x 0 until a map sets it).
    static void SetGridSize(int32_t width, int32_t height);

    // Cell indexes of a world point: x from the grid's west edge, y from its
    // north edge (world z grows northwards); points off the grid give
    // indexes outside 0..size-1.
    static void WorldToCell(float x, float y, float z, int32_t* cellX, int32_t* cellY);
    // The centre of a cell (y 0); false, with (0, 0), while no grid is set.
    static bool CellToWorld(int32_t cellX, int32_t cellY, float* x, float* z);
};
