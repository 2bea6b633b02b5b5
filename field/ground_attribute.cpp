#include "field/ground_attribute.h"

#include <cmath>

namespace {
int32_t g_width = 0;
int32_t g_height = 0;
}  // namespace

void CGroundAttribute::SetGridSize(int32_t width, int32_t height) {
    g_width = width;
    g_height = height;
}

void CGroundAttribute::WorldToCell(float x, float, float z, int32_t* cellX, int32_t* cellY) {
    const float half = kCellSize / 2;
    *cellX = static_cast<int32_t>(std::floor((x + static_cast<float>(g_width) * half) / kCellSize));
    *cellY = static_cast<int32_t>(std::floor((static_cast<float>(g_height) * half - z) / kCellSize));
}

bool CGroundAttribute::CellToWorld(int32_t cellX, int32_t cellY, float* x, float* z) {
    *x = 0;
    *z = 0;
    if (g_width <= 0 || g_height <= 0) return false;
    const float half = kCellSize / 2;
    *x = static_cast<float>(cellX) * kCellSize + half - static_cast<float>(g_width) * half;
    *z = static_cast<float>(g_height) * half - (static_cast<float>(cellY) * kCellSize + half);
    return true;
}
