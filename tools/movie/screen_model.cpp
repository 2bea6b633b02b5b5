#include "tools/movie/screen_model.h"

#include "tools/mrb_builder.h"

namespace tools {

std::vector<uint8_t> ScreenModelMrb() { return ScreenModelMrb(16, 9, {0, 0, 0}); }

std::vector<uint8_t> ScreenModelMrb(float width, float height, const std::array<float, 3>& foot) {
    const auto [x, y, z] = foot;
    const float half = width / 2;
    MrbBuilder::Mesh mesh;
    mesh.name = "screen";
    mesh.positions = {{x - half, y, z}, {x + half, y, z}, {x + half, y + height, z}, {x - half, y + height, z}};
    mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
    mesh.normals = {{0, 0, -1}};
    mesh.normalIndices = {{0, 0, 0}, {0, 0, 0}};
    mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh.uvIndices = {{0, 1, 2}, {0, 2, 3}};
    mesh.colours = {0xFFFFFFFF};
    mesh.colourIndices = {{0, 0, 0}, {0, 0, 0}};
    MrbBuilder builder;
    builder.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    return builder.Build();
}

std::string ScreenModelDescription() { return std::string("[Model]\nModel = \"") + kScreenGeometryName + "\"\n"; }

}  // namespace tools
