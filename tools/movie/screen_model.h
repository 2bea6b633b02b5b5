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

std::vector<uint8_t> ScreenModelMrb();
// A screen width x height units, its bottom edge's middle at foot, facing -z
// and seen from both sides.
std::vector<uint8_t> ScreenModelMrb(float width, float height, const std::array<float, 3>& foot);
std::string ScreenModelDescription();

}  // namespace tools
