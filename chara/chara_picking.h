#pragma once
// Cell tests of the own player's action rules: a square range, a walkable
// straight cell line, and the nearest cell from which a target is reached
// in a straight line.
#include <cstdint>

struct CellPos {
    int32_t x = -1;
    int32_t y = -1;
};

// x1 - r <= x2 <= x1 + r and the same for y (a square, bounds included).
bool InRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t range);
// Walks the Bresenham line from the start cell to the end cell, testing
// each cell's walkability (the end cell only with testEnd); false at the
// first cell that is not walkable. out gets the cell reached last; report
// writes the blocked-line notice to the chat log.
bool CellLineWalkable(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CellPos* out, bool testEnd, bool report);
// The cell within range of the target, inside the grid, reachable from the
// start in a walkable straight line and nearest the start (a later cell at
// the same distance wins). out starts as the start cell; false when none.
bool FindApproachCell(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t range, int32_t width, int32_t height,
                      CellPos* out);
