#include "tools/chara_select_samples.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "platform/os/file_system.h"
#include "tools/mrb_builder.h"
#include "tools/texture_samples.h"

namespace tools {
namespace {

constexpr ArchiveId kOutlineArchive = 113;
constexpr const char* kRoomGeometry = "model\\charsel\\c_sel_room.mrb";
constexpr uint16_t kOutlineWidth = 64;
constexpr uint16_t kOutlineHeight = 24;

using Vec3 = std::array<float, 3>;

// Adds a quad (corners in order round its edge) seen from both sides.
void AddQuad(MrbBuilder::Mesh& mesh, const std::array<Vec3, 4>& corners, const std::array<uint32_t, 4>& colours,
             const Vec3& normal) {
    const auto base = static_cast<uint16_t>(mesh.positions.size());
    const auto colourBase = static_cast<uint16_t>(mesh.colours.size());
    const auto normalBase = static_cast<uint16_t>(mesh.normals.size());
    for (size_t i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.colours.push_back(colours[i]);
        mesh.uvs.push_back({i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
    }
    mesh.normals.push_back(normal);
    mesh.normals.push_back({-normal[0], -normal[1], -normal[2]});
    const auto v = [base](int i) { return static_cast<uint16_t>(base + i); };
    const auto c = [colourBase](int i) { return static_cast<uint16_t>(colourBase + i); };
    const std::array<MrbBuilder::Index3, 4> triangles = {{{v(0), v(1), v(2)}, {v(0), v(2), v(3)},
                                                          {v(0), v(2), v(1)}, {v(0), v(3), v(2)}}};
    const std::array<MrbBuilder::Index3, 4> colourTriangles = {{{c(0), c(1), c(2)}, {c(0), c(2), c(3)},
                                                                {c(0), c(2), c(1)}, {c(0), c(3), c(2)}}};
    for (size_t t = 0; t < 4; ++t) {
        mesh.triangles.push_back(triangles[t]);
        mesh.uvIndices.push_back(triangles[t]);
        mesh.colourIndices.push_back(colourTriangles[t]);
        const auto n = static_cast<uint16_t>(normalBase + (t < 2 ? 0 : 1));
        mesh.normalIndices.push_back({n, n, n});
    }
}

// A turn about the vertical axis by degrees.
std::array<float, 4> TurnY(float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

MrbBuilder::Bone Node(const char* name, const Vec3& position, float turn) {
    MrbBuilder::Bone bone{name};
    bone.parent = 0;
    bone.position = position;
    bone.rotation = TurnY(turn);
    return bone;
}

}  // namespace

std::vector<uint8_t> CharaSelectRoomMrb() {
    MrbBuilder b;
    // The selected character stands in front; the others wait in a row behind,
    // turned a little towards the middle. Empty slots show at the same places.
    std::vector<MrbBuilder::Bone> bones = {MrbBuilder::Bone{"root"}, Node("stand_point", {0, 0, -60}, 0)};
    const float xs[4] = {-330, -165, 165, 330};
    const float turns[4] = {20, 10, -10, -20};
    const char* waits[4] = {"s00", "s01", "s02", "s03"};
    const char* empties[4] = {"t00", "t01", "t02", "t03"};
    for (int i = 0; i < 4; ++i) bones.push_back(Node(waits[i], {xs[i], 0, 160}, turns[i]));
    for (int i = 0; i < 4; ++i) bones.push_back(Node(empties[i], {xs[i], 0, 160}, turns[i]));
    b.chunks.push_back(MrbBuilder::SkeletonChunk(bones));

    MrbBuilder::Mesh room;
    room.name = "room";
    AddQuad(room, {{{-700, 0, -400}, {-700, 0, 600}, {700, 0, 600}, {700, 0, -400}}},
            {0xFF3A3428, 0xFF201C16, 0xFF201C16, 0xFF3A3428}, {0, 1, 0});
    AddQuad(room, {{{-700, 0, 600}, {-700, 700, 600}, {700, 700, 600}, {700, 0, 600}}},
            {0xFF2C3650, 0xFF0C1020, 0xFF0C1020, 0xFF2C3650}, {0, 0, -1});
    b.chunks.push_back(MrbBuilder::MeshChunk(room));
    return b.Build();
}

std::string CharaSelectRoomDescription() {
    return std::string("[Model]\r\nModel = \"") + kRoomGeometry + "\"\r\n";
}

bool WriteCharaSelectRoom(const std::string& root, std::string* error) {
    const std::filesystem::path data = std::filesystem::path(root) / "data";
    std::error_code ec;
    std::filesystem::create_directories(data / "model" / "charsel", ec);
    const std::vector<uint8_t> geometry = CharaSelectRoomMrb();
    const std::pair<std::filesystem::path, std::string> files[] = {
        {data / "C_SEL_ROOM.TXT", CharaSelectRoomDescription()},
        {data / "model" / "charsel" / "c_sel_room.mrb", std::string(geometry.begin(), geometry.end())},
    };
    for (const auto& [path, bytes] : files) {
        if (!platform::WriteFileAtomically(path.string(), bytes)) {
            if (error) *error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> CharaSelectOutline() {
    std::vector<uint8_t> texels;
    texels.reserve(size_t{kOutlineWidth} * kOutlineHeight * 4);
    for (uint16_t y = 0; y < kOutlineHeight; ++y) {
        for (uint16_t x = 0; x < kOutlineWidth; ++x) {
            const bool rule = y == kOutlineHeight / 2 || (x % 16 == 0 && y > 8 && y < 16);
            const uint32_t argb = rule ? 0xFF8C7A4A : 0xE0101018;
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));  // B, G, R, A
        }
    }
    return EncodeAtlas(2, kOutlineWidth, kOutlineHeight, {AtlasPart{0, 0, kOutlineWidth, kOutlineHeight, texels}});
}

void AddCharaSelectRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id != kOutlineArchive) return;
    const std::vector<uint8_t> outline = CharaSelectOutline();
    writer.Add("CS_OUTLINE.TGA", std::span<const uint8_t>(outline));
}

std::string CharaSelectSampleTexts() {
    return "GAME_CHRSEL_TITLE,\"Character selection\"\r\n"
           "FONT_3POINT_LEADER,\"...\"\r\n"
           "GAME_CHRSEL_INPUT_DEL_KEY,\"Type the deletion key of your account\"\r\n"
           "GAME_CHRSEL_DIFF_DEL_KEY,\"The deletion key is not correct.\"\r\n"
           "GAME_CHRSEL_FORDEM,\"Slot for a DEM character\"\r\n"
           "GAME_RACE_HUMAN,\"Human\"\r\n"
           "GAME_RACE_ANGEL,\"Angel\"\r\n"
           "GAME_RACE_DEVIL,\"Devil\"\r\n"
           "GAME_RACE_DEM,\"DEM\"\r\n"
           "GAME_RACE_HIHUMAN,\"High human\"\r\n"
           "GAME_RACE_ARCANGEL,\"Archangel\"\r\n"
           "GAME_RACE_HIDEVIL,\"High devil\"\r\n"
           "GAME_JOB_NOVICE,\"Novice\"\r\n"
           "GAME_JOB_SWORDMAN,\"Swordman\"\r\n"
           "GAME_JOB_FENCER,\"Fencer\"\r\n"
           "GAME_JOB_KNIGHT,\"Knight\"\r\n"
           "GAME_JOB_DARKSTALKER,\"Dark stalker\"\r\n"
           "GAME_CHRMAKE_SEX_MALE,\"Male\"\r\n"
           "GAME_CHRMAKE_SEX_FEMALE,\"Female\"\r\n"
           "GAME_CHRMAKE_FACE_1,\"Calm\"\r\n"
           "GAME_CHRMAKE_FACE_2,\"Bright\"\r\n"
           "GAME_CHRMAKE_HAIRCL_01,\"Black\"\r\n"
           "GAME_CHRMAKE_HAIRCL_02,\"Brown\"\r\n";
}

}  // namespace tools
