#pragma once
// A theater screen model: one upright quad "screen" with normals, a white
// diffuse colour and texture coordinates (the vertex layout the screen is
// drawn with), and the description text that names it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr const char* kScreenModelName = "32_screen00.txt";
inline constexpr const char* kScreenGeometryName = "32_screen00.mrb";

// The way a screen faces on the ground: a unit vector (x, z).
struct ScreenFacing {
    float x = 0.0f;
    float z = -1.0f;
};

std::vector<uint8_t> ScreenModelMrb();
// A screen width x height units, its bottom edge's middle at foot, facing the
// way given and seen from both sides.
std::vector<uint8_t> ScreenModelMrb(float width, float height, const std::array<float, 3>& foot, ScreenFacing facing);
std::string ScreenModelDescription();

}  // namespace tools
