#include "tools/movie/screen_model.h"

#include "tools/mrb_builder.h"

namespace tools {

namespace {

// The screen's quad facing the way given on the ground (x, z); a two-sided
// one is seen from behind as well (the screen's context culls one winding).
// Seen from the front, the picture's left edge is on the viewer's left.
std::vector<uint8_t> ScreenQuadMrb(float width, float height, const std::array<float, 3>& foot, ScreenFacing facing,
                                   bool twoSided) {
    const auto [x, y, z] = foot;
    // The viewer looks against the facing; its right hand points this way.
    const float rightX = -facing.z * width / 2;
    const float rightZ = facing.x * width / 2;
    MrbBuilder::Mesh mesh;
    mesh.name = "screen";
    mesh.positions = {{x - rightX, y, z - rightZ},
                      {x + rightX, y, z + rightZ},
                      {x + rightX, y + height, z + rightZ},
                      {x - rightX, y + height, z - rightZ}};
    mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
    if (twoSided) {
        mesh.triangles.push_back(MrbBuilder::Index3{0, 2, 1});
        mesh.triangles.push_back(MrbBuilder::Index3{0, 3, 2});
    }
    mesh.normals = {{facing.x, 0, facing.z}};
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

std::vector<uint8_t> ScreenModelMrb() { return ScreenQuadMrb(16, 9, {0, 0, 0}, ScreenFacing{}, false); }

std::vector<uint8_t> ScreenModelMrb(float width, float height, const std::array<float, 3>& foot, ScreenFacing facing) {
    return ScreenQuadMrb(width, height, foot, facing, true);
}

std::string ScreenModelDescription() { return std::string("[Model]\nModel = \"") + kScreenGeometryName + "\"\n"; }

}  // namespace tools
