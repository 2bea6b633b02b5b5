/*
 * Generates the rooms of the character selection and creation scenes, the outline strip, the table
 * of sample looks and the selection texts. RoomNodes is the shared source for the selection room:
 * its skeleton, floor marks and pose are all derived from it, so they agree on names, order and
 * places. The builders return bytes or text; WriteCharaSelectRoom puts the rooms on disk as loose
 * files, while AddCharaSelectRecords adds the strip and the looks to their archives. Mesh names
 * and model paths in the description texts must match the geometry and the files written.
 */
#include "tools/chara_select_samples.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

#include "platform/os/file_system.h"
#include "tools/mrb_builder.h"
#include "tools/texture_samples.h"

namespace tools {
namespace {

constexpr ArchiveId kOutlineArchive = 113;
constexpr const char* kRoomGeometry = "model\\charsel\\c_sel_room.mrb";
// The description gives this path in lower case, while WriteCharaSelectRoom stores the pose under
// the upper-case form of it. A renamed pose needs both changed.
constexpr const char* kRoomPose = "model\\charsel\\c_sel_room_pose.mrb";
constexpr const char* kCreateRoomGeometry = "model\\charmake\\c_mak_room.mrb";
constexpr ArchiveId kSampleTableArchive = 1;
constexpr uint16_t kOutlineWidth = 64;
constexpr uint16_t kOutlineHeight = 24;

using Vec3 = std::array<float, 3>;

// A turn about the vertical axis by degrees.
std::array<float, 4> TurnY(float degrees) {
    // A quaternion takes half the angle, hence 360 and not 180 in the conversion to radians. A
    // turn of 180 degrees gives a half of pi/2 and so about (0, 1, 0, 0), in x, y, z, w order.
    const float half = degrees * 3.14159265f / 360.0f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

MrbBuilder::Bone Node(const char* name, const Vec3& position, float turn) {
    MrbBuilder::Bone bone{name};
    // Index 0 is the root, which therefore has to stay first in the list that RoomNodes builds.
    bone.parent = 0;
    bone.position = position;
    bone.rotation = TurnY(turn);
    return bone;
}

// The selected character stands in front; the others wait in a row behind,
// turned a little towards the middle. Empty slots show at the same places.
// Every node faces the camera (a half turn from the room's +z).
std::vector<MrbBuilder::Bone> RoomNodes() {
    // The list order fixes the bone indexes: root 0, "stand_point" 1, "s00" to "s03" 2 to 5 and
    // "t00" to "t03" 6 to 9. NodeMarks uses these as skin indexes.
    std::vector<MrbBuilder::Bone> bones = {MrbBuilder::Bone{"root"}, Node("stand_point", {0, 0, -60}, 180)};
    const float xs[4] = {-330, -165, 165, 330};
    // Paired with xs by index: the outermost places turn 20 degrees away from the plain half turn
    // and the inner ones 10, with opposite signs on the two sides.
    const float turns[4] = {200, 190, 170, 160};
    const char* waits[4] = {"s00", "s01", "s02", "s03"};
    const char* empties[4] = {"t00", "t01", "t02", "t03"};
    for (int i = 0; i < 4; ++i) bones.push_back(Node(waits[i], {xs[i], 0, 160}, turns[i]));
    for (int i = 0; i < 4; ++i) bones.push_back(Node(empties[i], {xs[i], 0, 160}, turns[i]));
    return bones;
}

// A small flat mark on the floor at every node, skinned to its node (the
// skeleton poses only the bones that some mesh uses).
MrbBuilder::Mesh NodeMarks() {
    MrbBuilder::Mesh marks;
    marks.name = "marks";
    const std::vector<MrbBuilder::Bone> nodes = RoomNodes();
    // The root's name goes in too, though it gets no mark, so that a position in boneNames equals
    // the index in RoomNodes.
    for (const MrbBuilder::Bone& bone : nodes) marks.boneNames.push_back(bone.name);
    marks.normals = {{0, 1, 0}};
    for (size_t n = 1; n < nodes.size(); ++n) {
        // Taken before this node's vertices are added, so it is the index of its first corner.
        // Node 3 starts at 6, after two marks of three corners each.
        const auto base = static_cast<uint16_t>(marks.positions.size());
        const Vec3& p = nodes[n].position;
        for (const auto& [dx, dz] : {std::pair{0.0f, 30.0f}, std::pair{26.0f, -15.0f}, std::pair{-26.0f, -15.0f}}) {
            // Half a unit above the floor at y 0, so the two surfaces do not fight for the same
            // depth. For "s00" at (-330, 0, 160) the first corner is (-330, 0.5, 190).
            marks.positions.push_back({p[0] + dx, 0.5f, p[2] + dz});
            marks.uvs.push_back({0, 0});
            MrbBuilder::Skin skin;
            // The mark hangs on its own node alone; 255 fills the three bone slots that are not
            // used.
            skin.bones = {static_cast<uint8_t>(n), 255, 255, 255};
            marks.skins.push_back(skin);
        }
        const auto v = [base](int i) { return static_cast<uint16_t>(base + i); };
        // The same triangle in both windings, so the mark is there from either side even when back
        // faces are culled.
        for (const MrbBuilder::Index3& t : {MrbBuilder::Index3{v(0), v(1), v(2)}, MrbBuilder::Index3{v(0), v(2), v(1)}}) {
            marks.triangles.push_back(t);
            // Every position has its own uv entry, so the position indexes serve again; the single
            // upward normal is index 0 for all corners.
            marks.uvIndices.push_back(t);
            marks.normalIndices.push_back({0, 0, 0});
        }
    }
    return marks;
}

}  // namespace

// Floor and wall meet at z = 600, and the wall's normal points to -z, the side the nodes face.
// "floor", "wall" and "marks" are also the section names in CharaSelectRoomDescription and must
// stay equal to them.
std::vector<uint8_t> CharaSelectRoomMrb() {
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::SkeletonChunk(RoomNodes()));

    MrbBuilder::Mesh floor;
    floor.name = "floor";
    MrbBuilder::AddQuad(floor, {{{-700, 0, -400}, {-700, 0, 600}, {700, 0, 600}, {700, 0, -400}}}, {0, 1, 0});
    b.chunks.push_back(MrbBuilder::MeshChunk(floor));
    MrbBuilder::Mesh wall;
    wall.name = "wall";
    MrbBuilder::AddQuad(wall, {{{-700, 0, 600}, {-700, 700, 600}, {700, 700, 600}, {700, 0, 600}}}, {0, 0, -1});
    b.chunks.push_back(MrbBuilder::MeshChunk(wall));
    b.chunks.push_back(MrbBuilder::MeshChunk(NodeMarks()));
    return b.Build();
}

std::vector<uint8_t> CharaSelectRoomPoseMrb() {
    MrbBuilder::Motion pose;
    pose.name = "pose";
    // Two key times with identical keys, so nothing moves between them.
    pose.keyTimes = {0, 1000};
    for (const MrbBuilder::Bone& bone : RoomNodes()) {
        // Read before the track is added, so it equals the track's number and also the place of
        // its position and rotation. "s00" is track 2 and gets the keys {2, 2, 0}; the 0 is the
        // one scale shared by all tracks.
        const auto index = static_cast<uint16_t>(pose.tracks.size());
        pose.tracks.push_back(bone.name);
        pose.positions.push_back(bone.position);
        pose.rotations.push_back(bone.rotation);
        pose.keys.push_back({{index, index, 0}, {index, index, 0}});
    }
    pose.scales = {{1, 1, 1}};
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::MotionChunk(pose));
    return b.Build();
}

std::string CharaSelectRoomDescription() {
    // The model and pose paths come from the constants above.
    return std::string("[Model]\r\nModel = \"") + kRoomGeometry + "\"\r\nAnimation = \"" + kRoomPose +
           "\"\r\n"
           "[floor]\r\nDiffuse = <0.42, 0.36, 0.28, 1>\r\nAmbient = <0.42, 0.36, 0.28, 1>\r\n"
           "Emissive = <0.08, 0.07, 0.05, 1>\r\n"
           "[wall]\r\nDiffuse = <0.22, 0.28, 0.42, 1>\r\nAmbient = <0.22, 0.28, 0.42, 1>\r\n"
           "Emissive = <0.04, 0.05, 0.08, 1>\r\n"
           "[marks]\r\nDiffuse = <0.75, 0.62, 0.3, 1>\r\n";
}

std::vector<uint8_t> CharaCreateRoomMrb() {
    MrbBuilder b;
    // This room has no scene nodes and no motion, so a lone root bone is enough and its
    // description names no animation.
    b.chunks.push_back(MrbBuilder::SkeletonChunk({MrbBuilder::Bone{"root"}}));
    MrbBuilder::Mesh floor;
    floor.name = "floor";
    MrbBuilder::AddQuad(floor, {{{-900, 0, -900}, {-900, 0, 700}, {900, 0, 700}, {900, 0, -900}}}, {0, 1, 0});
    b.chunks.push_back(MrbBuilder::MeshChunk(floor));
    // A low round-cornered stage: the top a little above the floor.
    MrbBuilder::Mesh stage;
    stage.name = "stage";
    // One unit above the floor keeps the stage from coinciding with it.
    MrbBuilder::AddQuad(stage, {{{-180, 1, -90}, {-180, 1, 90}, {180, 1, 90}, {180, 1, -90}}}, {0, 1, 0});
    b.chunks.push_back(MrbBuilder::MeshChunk(stage));
    MrbBuilder::Mesh wall;
    wall.name = "wall";
    MrbBuilder::AddQuad(wall, {{{-900, 0, 700}, {-900, 900, 700}, {900, 900, 700}, {900, 0, 700}}}, {0, 0, -1});
    b.chunks.push_back(MrbBuilder::MeshChunk(wall));
    return b.Build();
}

std::string CharaCreateRoomDescription() {
    return std::string("[Model]\r\nModel = \"") + kCreateRoomGeometry +
           "\"\r\n"
           "[floor]\r\nDiffuse = <0.30, 0.34, 0.40, 1>\r\nAmbient = <0.30, 0.34, 0.40, 1>\r\n"
           "Emissive = <0.06, 0.07, 0.08, 1>\r\n"
           "[stage]\r\nDiffuse = <0.62, 0.55, 0.40, 1>\r\nAmbient = <0.62, 0.55, 0.40, 1>\r\n"
           "Emissive = <0.10, 0.09, 0.06, 1>\r\n"
           "[wall]\r\nDiffuse = <0.36, 0.26, 0.40, 1>\r\nAmbient = <0.36, 0.26, 0.40, 1>\r\n"
           "Emissive = <0.07, 0.05, 0.08, 1>\r\n";
}

// Writes 4 x 2 x 3 = 24 rows. Race 2, sex 0, sample 1 gives face 10, hair 7 - 1 = 6 and colour 50
// + 20 + 1 = 71, so the row is "1,2,0,10,6,-1,71,0,0". The last 0 ends a list of graphic ids that
// is empty here.
std::string SampleCharaTable() {
    std::string text;
    for (int race = 0; race < 4; ++race) {
        for (int sex = 0; sex < 2; ++sex) {
            for (int sample = 0; sample < 3; ++sample) {
                const int face = sample * 10;
                const int hair = sex == 0 ? 7 - sample : 14 - sample;
                // Steps of ten keep the races' colour numbers apart as long as there are at most
                // ten samples.
                const int colour = 50 + 10 * race + sample;
                text += std::to_string(sample) + "," + std::to_string(race) + "," + std::to_string(sex) + "," +
                        std::to_string(face) + "," + std::to_string(hair) + ",-1," + std::to_string(colour) +
                        ",0,0\r\n";
            }
        }
    }
    return text;
}

// Writes the files in order and stops at the first failure, leaving those already written in
// place. The error pointer may be null.
bool WriteCharaSelectRoom(const std::string& root, std::string* error) {
    const std::filesystem::path data = std::filesystem::path(root) / "data";
    std::error_code ec;
    std::filesystem::create_directories(data / "model" / "charsel", ec);
    std::filesystem::create_directories(data / "model" / "charmake", ec);
    // Where file names are case-sensitive this is a second folder beside "model/charsel";
    // elsewhere it is the same one, and creating it again does no harm.
    std::filesystem::create_directories(data / "MODEL" / "CHARSEL", ec);
    const std::vector<uint8_t> geometry = CharaSelectRoomMrb();
    const std::vector<uint8_t> pose = CharaSelectRoomPoseMrb();
    const std::vector<uint8_t> createRoom = CharaCreateRoomMrb();
    // The binary models are carried in strings built from iterator ranges, which keeps their zero
    // bytes.
    const std::pair<std::filesystem::path, std::string> files[] = {
        {data / "C_SEL_ROOM.TXT", CharaSelectRoomDescription()},
        {data / "model" / "charsel" / "c_sel_room.mrb", std::string(geometry.begin(), geometry.end())},
        // Motions are looked up by their upper-case names.
        {data / "MODEL" / "CHARSEL" / "C_SEL_ROOM_POSE.MRB", std::string(pose.begin(), pose.end())},
        {data / "C_MAK_ROOM.TXT", CharaCreateRoomDescription()},
        {data / "model" / "charmake" / "c_mak_room.mrb", std::string(createRoom.begin(), createRoom.end())},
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
            // A line along row 12 over the full width, with short ticks at x 0, 16, 32 and 48 from
            // row 9 to row 15.
            const bool rule = y == kOutlineHeight / 2 || (x % 16 == 0 && y > 8 && y < 16);
            const uint32_t argb = rule ? 0xFF8C7A4A : 0xE0101018;
            // Shifting from the low byte up turns 0xFF8C7A4A into 4A, 7A, 8C, FF.
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));  // B, G, R, A
        }
    }
    // A single part covers the whole atlas, so its size and the texel count, 64 x 24 x 4 = 6144
    // bytes, must change together.
    return EncodeAtlas(2, kOutlineWidth, kOutlineHeight, {AtlasPart{0, 0, kOutlineWidth, kOutlineHeight, texels}});
}

void AddCharaSelectRecords(ArchiveId id, ArchiveWriter& writer) {
    // Checked before the early return below, which leaves for every archive but the outline's.
    if (id == kSampleTableArchive) writer.Add("sample_chara.csv", SampleCharaTable());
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
