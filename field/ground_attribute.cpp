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

int32_t CGroundAttribute::GetWidth() { return g_width; }
int32_t CGroundAttribute::GetHeight() { return g_height; }
