/*
 * Builds the sample data of a garden map and a castle map: archive records on one side, loose
 * model files on the other. AddCastleGardenSampleRecords picks by archive id what to add, so a
 * caller runs it for each archive it builds. WriteCastleGardenSampleModels writes three parts
 * (island, floor, sail) under the root, each as a text description that names a geometry file.
 * Geometry and motions are both put together in memory as MRB chunks, and both use a bone called
 * "root", which ties a motion to its part.
 */
#include "tools/castle_samples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/os/file_system.h"
#include "tools/castle_shop_samples.h"
#include "tools/chara_samples.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/garden_samples.h"
#include "tools/mrb_builder.h"

namespace tools {
namespace {

constexpr ArchiveId kGroundArchive = 102;
constexpr ArchiveId kEnvironmentArchive = 107;
constexpr ArchiveId kGardenItemIconArchive = 2;
// Sets both how many sail nodes are named and the angle between them, so the two stay in step.
constexpr int32_t kSails = 6;
constexpr float kIslandHalf = 700.0f;
constexpr float kSailRing = 640.0f;
constexpr uint32_t kMotionMs = 2000;

using Vec3 = std::array<float, 3>;

// A closed box of quads seen from both sides (no skin: the part is rigid).
void AddSolidBox(MrbBuilder::Mesh& mesh, const Vec3& lo, const Vec3& hi) {
    // The bits of a corner's number choose its side: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 (binary 101) is thus hi x, lo y, hi z.
    const auto p = [&](int i) { return Vec3{i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]}; };
    // Each face lists its corners in order round the edge, counter-clockwise as seen from outside,
    // so the winding agrees with the normal beside it. Swapping two corners would cross the quad
    // or turn it against its normal.
    const std::array<std::pair<std::array<int, 4>, Vec3>, 6> faces = {{{{0, 2, 3, 1}, {0, 0, -1}},
                                                                        {{4, 5, 7, 6}, {0, 0, 1}},
                                                                        {{0, 4, 6, 2}, {-1, 0, 0}},
                                                                        {{1, 3, 7, 5}, {1, 0, 0}},
                                                                        {{0, 1, 5, 4}, {0, -1, 0}},
                                                                        {{2, 6, 7, 3}, {0, 1, 0}}}};
    for (const auto& [c, normal] : faces) MrbBuilder::AddQuad(mesh, {p(c[0]), p(c[1]), p(c[2]), p(c[3])}, normal);
}

// Copies by range, so zero bytes survive and binary geometry can share one string-based write with
// the text files.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The sails must come first: CastlePartMrb takes a sail's angle from its place in this list, not
// from the number in its name.
std::vector<std::string> IslandNodes() {
    std::vector<std::string> nodes;
    for (int i = 0; i < kSails; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "ssail_%02d", i);
        nodes.push_back(name);
    }
    nodes.push_back("center_00");
    return nodes;
}

}  // namespace

std::string CastlePartDescription(const std::string& geometry, const char* colour) {
    return "[Model]\r\nModel = \"" + geometry + "\"\r\n[part]\r\nDiffuse = " + colour + "\r\nAmbient = " + colour +
           "\r\nEmissive = <0.05, 0.05, 0.05, 1>\r\n";
}

std::vector<uint8_t> CastlePartMrb(const Vec3& lo, const Vec3& hi, const std::vector<std::string>& nodes,
                                   uint8_t nodeFlags) {
    MrbBuilder b;
    std::vector<MrbBuilder::Bone> bones = {MrbBuilder::Bone{"root"}};
    // The nodes stand round the rim (the sails') and at the centre.
    for (size_t i = 0; i < nodes.size(); ++i) {
        MrbBuilder::Bone node{nodes[i], nodeFlags, 0};
        if (nodes[i].rfind("ssail_", 0) == 0) {
            // Six sails stand 60 degrees apart. Index 1 gives about (320, 0, 554), which is inside
            // the island's half width of 700. Nodes without the prefix keep the default position.
            const float a = static_cast<float>(i) * 2.0f * 3.14159265f / kSails;
            node.position = {kSailRing * std::cos(a), 0.0f, kSailRing * std::sin(a)};
        }
        bones.push_back(node);
    }
    b.chunks.push_back(MrbBuilder::SkeletonChunk(bones));
    MrbBuilder::Mesh mesh;
    mesh.name = "part";
    AddSolidBox(mesh, lo, hi);
    b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    MrbBuilder::Box box;
    // The size is the full extent, not half of it: the island's y range of -400 to -2 gives centre
    // -201 and size 398.
    for (int k = 0; k < 3; ++k) {
        box.centre[static_cast<size_t>(k)] = (lo[static_cast<size_t>(k)] + hi[static_cast<size_t>(k)]) * 0.5f;
        box.size[static_cast<size_t>(k)] = hi[static_cast<size_t>(k)] - lo[static_cast<size_t>(k)];
    }
    b.chunks.push_back(MrbBuilder::BoxChunk({box}));
    return b.Build();
}

// Both key times, 0 and 2000 ms, point at the same single position, rotation and scale, so the
// root stays still and the loop has no jump. The motion serves to carry its event; eventMs should
// lie within those 2000 ms.
std::vector<uint8_t> CastlePartMotionMrb(uint32_t eventMs, const std::string& eventText) {
    MrbBuilder::Motion motion;
    motion.name = "idle";
    motion.tracks = {"root"};
    motion.keyTimes = {0, kMotionMs};
    motion.positions = {{0, 0, 0}};
    motion.rotations = {{0, 0, 0, 1}};
    motion.scales = {{1, 1, 1}};
    motion.keys = {{{0, 0, 0}, {0, 0, 0}}};
    motion.events = {{eventMs, eventText}};
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::MotionChunk(motion));
    return b.Build();
}

void AddCastleGardenSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    AddCastleShopSampleRecords(id, writer);
    if (id == kGardenItemIconArchive) {
        AddGardenSampleItemIcons(writer);
    } else if (id == kGroundArchive) {
        // One default cell for each square of the grid, 24 * 24 = 576; the count must match the
        // two sides passed below.
        const size_t cells = static_cast<size_t>(kSampleGardenGridSide) * kSampleGardenGridSide;
        char name[16];
        for (const int32_t map : {kSampleGardenMapId, kSampleCastleMapId}) {
            std::snprintf(name, sizeof name, "%08d.map", map);
            writer.Add(name, BuildGroundGrid(kSampleGardenGridSide, kSampleGardenGridSide,
                                             std::vector<GroundCellDraft>(cells)));
        }
    } else if (id == kEnvironmentArchive) {
        // The garden and the castle float in the open sky: without it the
        // field around the island stays black.
        char name[16];
        for (const int32_t map : {kSampleGardenMapId, kSampleCastleMapId}) {
            std::snprintf(name, sizeof name, "%08d.ese", map);
            writer.Add(name, SampleSkyEnvironment(map == kSampleCastleMapId));
        }
    } else if (id == kCharaMotionArchive) {
        // The island drops its old fire and lights a new one each loop.
        char text[32];
        std::snprintf(text, sizeof text, "DELEFF,EFF %d", kSampleGardenEffect);
        // The leading numbers match the part descriptions written below: 5002_01 is the island,
        // 5003_00 the sail, 5001_00 the floor. Only the island's event carries an effect command.
        writer.Add("5002_01_111.MRB", CastlePartMotionMrb(kSampleGardenEventMs, text));
        writer.Add("5003_00_111.MRB", CastlePartMotionMrb(kSampleGardenEventMs, "none"));
        writer.Add("5001_00_111.MRB", CastlePartMotionMrb(kSampleGardenEventMs, "none"));
    }
}

bool WriteCastleGardenSampleModels(const std::string& root, std::string* error) {
    const std::filesystem::path data = std::filesystem::path(root) / "data";
    const std::filesystem::path folder = data / "model" / "garden";
    std::error_code ec;
    // With ec this does not throw; if the folder cannot be made, the failure shows when a file in
    // it is written.
    std::filesystem::create_directories(folder, ec);
    const float h = kIslandHalf;
    // The heights fit together: the island's top at -2 is the floor's underside, and the sail's
    // foot is at 0, the height of the sail nodes. Each model path in a description is relative to
    // the data folder and must follow any move of its geometry file.
    const std::pair<std::filesystem::path, std::string> files[] = {
        {data / "5002_01_00_00.txt", CastlePartDescription("model\\garden\\island.mrb", "<0.45, 0.32, 0.2, 1>")},
        {folder / "island.mrb", Bytes(CastlePartMrb({-h, -400.0f, -h}, {h, -2.0f, h}, IslandNodes()))},
        {data / "5001_00_50_00.txt", CastlePartDescription("model\\garden\\floor.mrb", "<0.35, 0.6, 0.3, 1>")},
        {folder / "floor.mrb", Bytes(CastlePartMrb({-560.0f, -2.0f, -560.0f}, {560.0f, 2.0f, 560.0f}, {}))},
        {data / "5003_00_00_00.txt", CastlePartDescription("model\\garden\\sail.mrb", "<0.95, 0.93, 0.85, 1>")},
        {folder / "sail.mrb", Bytes(CastlePartMrb({-8.0f, 0.0f, -70.0f}, {8.0f, 420.0f, 70.0f}, {}))},
    };
    // Stops at the first failure and leaves the files already written in place; error may be null.
    for (const auto& [path, text] : files) {
        if (!platform::WriteFileAtomically(path.string(), text)) {
            if (error) *error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace tools
