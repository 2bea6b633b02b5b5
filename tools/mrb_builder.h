#pragma once
// Writes mrb chunk containers for tests and sample data: mesh, skeleton,
// motion, collision-box and collision-triangle chunks from plain values, or
// raw streams for damaged cases.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct MrbBuilder {
    struct Stream {
        uint32_t index = 0;
        uint32_t elementSize = 1;
        std::vector<uint8_t> data;  // a whole number of elements
    };
    struct Chunk {
        uint32_t type = 0;
        std::string name;
        std::vector<Stream> streams;  // written in increasing index order
        void Add(uint32_t index, uint32_t elementSize, std::vector<uint8_t> data);
    };

    using Index3 = std::array<uint16_t, 3>;
    struct Skin {
        std::array<float, 3> weights{1, 0, 0};  // the fourth is 1 minus these
        std::array<uint8_t, 4> bones{0, 255, 255, 255};
    };
    struct Mesh {
        std::string name;
        std::vector<std::array<float, 3>> positions;
        std::vector<Index3> triangles;
        std::vector<std::array<float, 3>> normals;  // with normalIndices
        std::vector<Index3> normalIndices;
        std::vector<std::array<float, 2>> uvs;  // with uvIndices
        std::vector<Index3> uvIndices;
        std::vector<uint32_t> colours;  // with colourIndices
        std::vector<Index3> colourIndices;
        std::vector<std::string> boneNames;  // skinned with skins
        std::vector<Skin> skins;
    };
    struct Bone {
        std::string name;
        uint8_t flags = 0;  // bit 0: an attachment point
        uint8_t parent = 255;
        std::array<float, 3> position{0, 0, 0};
        std::array<float, 4> rotation{0, 0, 0, 1};
        std::array<float, 3> scale{1, 1, 1};
    };
    struct Motion {
        std::string name;
        std::vector<std::string> tracks;
        std::vector<uint32_t> keyTimes;
        std::vector<std::array<float, 3>> positions;
        std::vector<std::array<float, 4>> rotations;
        std::vector<std::array<float, 3>> scales;
        // Per track, per key: position, rotation and scale value index.
        std::vector<std::vector<Index3>> keys;
        std::vector<std::pair<uint32_t, std::string>> events;
        uint32_t transition = 0;  // written when not 0
    };
    struct Box {
        std::array<float, 3> centre{0, 0, 0};
        std::array<float, 3> size{1, 1, 1};
        std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
        uint32_t tag = 0;
    };
    struct Triangle {
        std::array<float, 9> corners{};
        std::array<float, 2> extra{0, 0};
        uint32_t tag = 0;
    };

    // A closed box from lo to hi on one bone, appended to the mesh.
    static void AddBox(Mesh& mesh, std::array<float, 3> lo, std::array<float, 3> hi, uint8_t bone);
    static Chunk MeshChunk(const Mesh& mesh);
    static Chunk SkeletonChunk(const std::vector<Bone>& bones);
    static Chunk MotionChunk(const Motion& motion);
    static Chunk BoxChunk(const std::vector<Box>& boxes, bool withTags = true);
    static Chunk TriangleChunk(const std::vector<Triangle>& triangles);

    std::vector<Chunk> chunks;
    std::vector<uint8_t> Build() const;

    // Adds a quad (corners in order round its edge) seen from both sides,
    // with UVs 0..1 over it.
    static void AddQuad(Mesh& mesh, const std::array<std::array<float, 3>, 4>& corners,
                        const std::array<float, 3>& normal);

    // One triangle "tri" skinned to bones "root" and "arm" (the arm 2 units
    // out along x), the two-key motion "wave" turning the arm a quarter turn
    // about z over one second, and one unit box; every length times scale.
    static MrbBuilder SkinnedTriangle(float scale = 1.0f);
    // A standing figure 165 units high on the same two bones, feet on the
    // origin, facing -z: legs, torso, head and left arm as closed boxes on
    // "root", the right arm a box on "arm" (its joint at the right shoulder);
    // the two-key motion "wave" raises that arm a quarter turn about z over
    // one second (event "half" at 500), and one box around the body.
    static MrbBuilder SkinnedFigure();
};

}  // namespace tools
