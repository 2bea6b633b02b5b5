#include "tools/movie/screen_model.h"

#include "tools/mrb_builder.h"

namespace tools {

std::vector<uint8_t> ScreenModelMrb() {
    MrbBuilder::Mesh mesh;
    mesh.name = "screen";
    mesh.positions = {{-8, 0, 0}, {8, 0, 0}, {8, 9, 0}, {-8, 9, 0}};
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
