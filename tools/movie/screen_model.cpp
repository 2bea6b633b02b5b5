#include "tools/movie/screen_model.h"

#include "tools/mrb_builder.h"

namespace tools {

namespace {

// The screen's quad; a two-sided one is seen from behind as well (the
// screen's context culls one winding).
std::vector<uint8_t> ScreenQuadMrb(float width, float height, const std::array<float, 3>& foot, bool twoSided) {
    const auto [x, y, z] = foot;
    const float half = width / 2;
    MrbBuilder::Mesh mesh;
    mesh.name = "screen";
    mesh.positions = {{x - half, y, z}, {x + half, y, z}, {x + half, y + height, z}, {x - half, y + height, z}};
    mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
    if (twoSided) {
        mesh.triangles.push_back(MrbBuilder::Index3{0, 2, 1});
        mesh.triangles.push_back(MrbBuilder::Index3{0, 3, 2});
    }
    mesh.normals = {{0, 0, -1}};
    mesh.normalIndices.assign(mesh.triangles.size(), {0, 0, 0});
    mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh.uvIndices = mesh.triangles;
    mesh.colours = {0xFFFFFFFF};
    mesh.colourIndices.assign(mesh.triangles.size(), {0, 0, 0});
    MrbBuilder builder;
    builder.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    return builder.Build();
}

}  // namespace

std::vector<uint8_t> ScreenModelMrb() { return ScreenQuadMrb(16, 9, {0, 0, 0}, false); }

std::vector<uint8_t> ScreenModelMrb(float width, float height, const std::array<float, 3>& foot) {
    return ScreenQuadMrb(width, height, foot, true);
}

std::string ScreenModelDescription() { return std::string("[Model]\nModel = \"") + kScreenGeometryName + "\"\n"; }

}  // namespace tools
