/*
 * Builds simple figures out of boxes and writes the model files of the sample monsters, NPCs and
 * furniture. FieldCharaModels is the table that drives this: each row names a body, the geometry
 * it uses and its colour. AddFieldCharaRecords is called once per archive and writes descriptions
 * and motions per body but geometry per shape, so bodies may share a shape. AddStillFigureRecords
 * does the same for a single motionless body supplied by the caller. A figure carries its
 * skeleton, mesh, idle motion and collision box together, and the motion files are taken out of
 * that same figure.
 */
#include "tools/field_chara_samples.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "tools/chara_samples.h"
#include "tools/model_samples.h"

namespace tools {

namespace {

// These names link three places: the model table, the choice in IdleMotionOf and the geometry list
// in AddFieldCharaRecords. A new shape needs an entry in all three, or its bodies fall back to the
// idle motion of the skinned figure or lack a geometry file.
constexpr const char* kBeastGeometry = "CHR_BEAST.MRB";
constexpr const char* kBatGeometry = "CHR_BAT.MRB";
constexpr const char* kPostGeometry = "CHR_POST.MRB";
constexpr const char* kLanternGeometry = "FNT_LANTERN.MRB";
constexpr const char* kTableGeometry = "FNT_TABLE.MRB";
constexpr const char* kBenchGeometry = "FNT_BENCH.MRB";

// A mesh for boxes: its name and the corner UVs every box face uses.
MrbBuilder::Mesh BoxMesh(std::vector<std::string> bones) {
    // The bone names must stand in the order of the skeleton, because the boxes refer to them by
    // index: 0 for the root, 1 for the head or wing.
    MrbBuilder::Mesh mesh;
    mesh.name = "body";
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.boneNames = std::move(bones);
    return mesh;
}

}  // namespace

MrbBuilder::Box StandingBox(float width, float height, float depth, float bottom) {
    MrbBuilder::Box box;
    // The centre lies half the height above the bottom. The bat's box, with bottom 88 and height
    // 60, is centred at 118 and spans 88 to 148.
    box.centre = {0, bottom + height / 2, 0};
    box.size = {width, height, depth};
    box.tag = 7;
    return box;
}

namespace {

// A motion turning one bone about x (a nod or a flap) and back over a second.
MrbBuilder::Motion SwingMotion(const std::string& bone, const std::array<float, 3>& joint, float radians) {
    // The joint must be the bone's own position in the skeleton, since the track supplies a
    // position as well as a rotation. The figures use one constant for both.
    MrbBuilder::Motion swing;
    swing.name = "swing";
    swing.tracks = {bone};
    swing.keyTimes = {0, 500, 1000};
    swing.positions = {joint};
    // A rotation is a quaternion, x, y, z, w, and so takes half the angle. For the beast's 0.35
    // radians the second entry is about 0.174, 0, 0, 0.985.
    swing.rotations = {{0, 0, 0, 1}, {std::sin(radians / 2), 0, 0, std::cos(radians / 2)}};
    swing.scales = {{1, 1, 1}};
    // Each key holds indices into the positions, rotations and scales. The last key returns to
    // rotation 0, so the motion can repeat without a jump.
    swing.keys = {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}};
    return swing;
}

}  // namespace

MrbBuilder StillBoxFigure(const std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>>& boxes,
                          const MrbBuilder::Box& standing) {
    // Every box hangs on the single root bone, index 0. The caller gives the collision box
    // separately; it is not worked out from the boxes.
    MrbBuilder b;
    MrbBuilder::Bone root{"root"};
    b.chunks.push_back(MrbBuilder::SkeletonChunk({root}));
    MrbBuilder::Mesh mesh = BoxMesh({"root"});
    for (const auto& [lo, hi] : boxes) MrbBuilder::AddBox(mesh, lo, hi, 0);
    b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    MrbBuilder::Motion still;
    still.name = "still";
    still.tracks = {"root"};
    still.keyTimes = {0, 1000};
    still.positions = {{0, 0, 0}};
    still.rotations = {{0, 0, 0, 1}};
    still.scales = {{1, 1, 1}};
    // Two equal keys a second apart hold the pose while still giving the motion a length. Without
    // this chunk there would be no motion for AddStillFigureRecords to take from the figure.
    still.keys = {{{0, 0, 0}, {0, 0, 0}}};
    b.chunks.push_back(MrbBuilder::MotionChunk(still));
    b.chunks.push_back(MrbBuilder::BoxChunk({standing}));
    return b;
}

namespace {

CharaDescRecord DescriptionOf(const FieldCharaModel& m) {
    // Starts from the sample description and replaces the geometry name and the first entry's
    // diffuse colour, so that description must have at least one entry. Everything else stays as
    // in the sample.
    CharaDescRecord record = SampleCharaDescRecord();
    record.model = m.geometry;
    record.entries[0].diffuse = {m.red, m.green, m.blue, 1.0f};
    return record;
}

// The body's motion file under every sample motion name.
void AddBodyMotions(ArchiveWriter& writer, const std::string& body, const std::vector<uint8_t>& motion) {
    // Writes the same bytes once per motion name, so a body has a file for each sample motion
    // although it only ever idles.
    for (const std::string& name : SampleCharaMotionNames())
        writer.Add(body + "_" + name + ".MRB", std::span<const uint8_t>(motion));
}

// The motion file every body of a geometry plays for each sample motion name.
std::vector<uint8_t> IdleMotionOf(const std::string& geometry) {
    // The parameter is a std::string, so these comparisons look at the text and not at pointers.
    // Each branch builds the whole figure and keeps its motion. Bodies with the sample character's
    // geometry reach the last line.
    if (geometry == kBeastGeometry) return MotionOnlyMrb(SampleBeastFigure());
    if (geometry == kBatGeometry) return MotionOnlyMrb(SampleBatFigure());
    if (geometry == kPostGeometry) return MotionOnlyMrb(SamplePostFigure());
    if (geometry == kLanternGeometry) return MotionOnlyMrb(SampleLanternFigure());
    if (geometry == kTableGeometry) return MotionOnlyMrb(SampleTableFigure());
    if (geometry == kBenchGeometry) return MotionOnlyMrb(SampleBenchFigure());
    return MotionOnlyMrb(MrbBuilder::SkinnedFigure());
}

}  // namespace

const std::vector<FieldCharaModel>& FieldCharaModels() {
    // Built on the first call and kept, so the returned reference stays valid. The gatekeeper and
    // the merchant share one geometry and differ in colour.
    static const std::vector<FieldCharaModel> models = {
        {"rabbit_00", kBeastGeometry, 0.95f, 0.55f, 0.25f},
        {"cavebat_00", kBatGeometry, 0.45f, 0.30f, 0.55f},
        {"trainpost_00", kPostGeometry, 0.60f, 0.45f, 0.30f},
        {"gatekeeper_00", kSampleCharaGeometry, 0.35f, 0.50f, 0.85f},
        {"merchant_00", kSampleCharaGeometry, 0.40f, 0.75f, 0.40f},
        {"lantern_00", kLanternGeometry, 0.90f, 0.70f, 0.30f},
        {"table_model", kTableGeometry, 0.60f, 0.42f, 0.25f},
        {"bench_model", kBenchGeometry, 0.50f, 0.36f, 0.22f},
    };
    return models;
}

MrbBuilder SampleBeastFigure() {
    // Coordinates are in model space with the feet at height 0. The legs reach 22 while the body
    // starts at 20, and the head reaches back to -36 while the body starts at -40; these overlaps
    // keep gaps from showing, also when the head nods.
    MrbBuilder b;
    constexpr std::array<float, 3> kNeck{0, 45, -35};
    MrbBuilder::Bone root{"root"};
    MrbBuilder::Bone head{"head"};
    head.parent = 0;
    head.position = kNeck;
    b.chunks.push_back(MrbBuilder::SkeletonChunk({root, head}));
    MrbBuilder::Mesh mesh = BoxMesh({"root", "head"});
    MrbBuilder::AddBox(mesh, {-22, 20, -40}, {22, 55, 40}, 0);   // body
    for (float x : {-20.0f, 10.0f})
        for (float z : {-34.0f, 24.0f}) MrbBuilder::AddBox(mesh, {x, 0, z}, {x + 10, 22, z + 10}, 0);  // legs
    MrbBuilder::AddBox(mesh, {-14, 40, -62}, {14, 66, -36}, 1);  // head
    MrbBuilder::AddBox(mesh, {-12, 66, -52}, {-5, 92, -46}, 1);  // ears
    MrbBuilder::AddBox(mesh, {5, 66, -52}, {12, 92, -46}, 1);
    MrbBuilder::AddBox(mesh, {-7, 38, 40}, {7, 52, 52}, 0);      // tail
    b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    b.chunks.push_back(MrbBuilder::MotionChunk(SwingMotion("head", kNeck, 0.35f)));
    // The height takes in the ears, which end at 92. The box is centred on the origin and covers
    // -55 to 55 in length, so the snout at -62 stands out a little.
    b.chunks.push_back(MrbBuilder::BoxChunk({StandingBox(50, 92, 110)}));
    return b;
}

MrbBuilder SampleBatFigure() {
    // Both wings hang on one bone, so they tilt together about the shoulder line. The collision
    // box starts at 88, just under the body, and leaves the space below the bat free.
    MrbBuilder b;
    constexpr std::array<float, 3> kShoulder{0, 110, 0};
    MrbBuilder::Bone root{"root"};
    MrbBuilder::Bone wing{"wing"};
    wing.parent = 0;
    wing.position = kShoulder;
    b.chunks.push_back(MrbBuilder::SkeletonChunk({root, wing}));
    MrbBuilder::Mesh mesh = BoxMesh({"root", "wing"});
    MrbBuilder::AddBox(mesh, {-12, 90, -14}, {12, 128, 14}, 0);   // body
    MrbBuilder::AddBox(mesh, {-9, 128, -12}, {9, 142, 6}, 0);     // head
    MrbBuilder::AddBox(mesh, {-70, 104, -4}, {-12, 118, 18}, 1);  // wings
    MrbBuilder::AddBox(mesh, {12, 104, -4}, {70, 118, 18}, 1);
    b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    b.chunks.push_back(MrbBuilder::MotionChunk(SwingMotion("wing", kShoulder, 0.5f)));
    b.chunks.push_back(MrbBuilder::BoxChunk({StandingBox(140, 60, 40, 88)}));
    return b;
}

MrbBuilder SamplePostFigure() {
    // The board's back face at -6 touches the post's front face, and its front at -10 is where the
    // collision box ends.
    return StillBoxFigure({{{-6, 0, -6}, {6, 120, 6}},         // post
                           {{-30, 80, -10}, {30, 130, -6}}},   // board
                          StandingBox(60, 130, 20));
}

MrbBuilder SampleLanternFigure() {
    // The lamp's top meets the underside of the arm at 132. The collision box covers the foot and
    // the pole, x from -20 to 20, while the lamp hangs out to 42.
    return StillBoxFigure({{{-20, 0, -20}, {20, 8, 20}},     // foot
                           {{-4, 8, -4}, {4, 140, 4}},       // pole
                           {{-4, 132, -4}, {34, 140, 4}},    // arm
                           {{18, 98, -12}, {42, 132, 12}}},  // lamp
                          StandingBox(40, 140, 40));
}

MrbBuilder SampleTableFigure() {
    // The legs end at 62, where the top begins, and stand 4 units in from its edges.
    return StillBoxFigure({{{-50, 62, -35}, {50, 70, 35}},  // top
                           {{-46, 0, -31}, {-38, 62, -23}},
                           {{38, 0, -31}, {46, 62, -23}},
                           {{-46, 0, 23}, {-38, 62, 31}},
                           {{38, 0, 23}, {46, 62, 31}}},
                          StandingBox(100, 70, 70));
}

MrbBuilder SampleBenchFigure() {
    // The back rises from the seat's upper face at 48 and lies flush with its rear edge at 18, so
    // a sitter faces -z.
    return StillBoxFigure({{{-70, 40, -18}, {70, 48, 18}},  // seat
                           {{-64, 0, -14}, {-56, 40, 14}},
                           {{56, 0, -14}, {64, 40, 14}},
                           {{-70, 48, 14}, {70, 80, 18}}},  // back
                          StandingBox(140, 80, 36));
}

std::vector<uint8_t> SampleSitMotionMrb() {
    MrbBuilder::Motion sit;
    sit.name = "sit";
    // The tracks find their bones by name, so these must match the bones of the sample figure.
    // Position 0 is the lowered root and position 1 the arm's joint.
    sit.tracks = {"root", "arm"};
    sit.keyTimes = {0, 1000};
    sit.positions = {{0, -60, 0}, {26, 132, 0}};
    // The sine and cosine of 45 degrees are both the root of one half, which turns the arm by 90
    // degrees about x.
    const float half = std::sqrt(0.5f);
    sit.rotations = {{0, 0, 0, 1}, {half, 0, 0, half}};  // the arm forward, resting on the knees
    sit.scales = {{1, 1, 1}};
    sit.keys = {{{0, 0, 0}, {0, 0, 0}}, {{1, 1, 0}, {1, 1, 0}}};
    MrbBuilder motion;
    motion.chunks.push_back(MrbBuilder::MotionChunk(sit));
    return motion.Build();
}

void AddFieldCharaRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kCharaDescArchive) {
        for (const FieldCharaModel& m : FieldCharaModels()) {
            const std::vector<uint8_t> desc = WriteCharaDescRecord(DescriptionOf(m));
            writer.Add(std::string(m.body) + ".TXT", std::span<const uint8_t>(desc));
        }
    } else if (id == kCharaGeometryArchive) {
        // All the pairs must have the same type, a name and a builder, for the braced list to be
        // usable in the loop. One file is written per shape here, however many bodies use it.
        for (const auto& [name, figure] :
             {std::pair{kBeastGeometry, SampleBeastFigure()}, std::pair{kBatGeometry, SampleBatFigure()},
              std::pair{kPostGeometry, SamplePostFigure()}, std::pair{kLanternGeometry, SampleLanternFigure()},
              std::pair{kTableGeometry, SampleTableFigure()}, std::pair{kBenchGeometry, SampleBenchFigure()}}) {
            const std::vector<uint8_t> model = figure.Build();
            writer.Add(name, std::span<const uint8_t>(model), true);
        }
    } else if (id == kCharaMotionArchive) {
        for (const FieldCharaModel& m : FieldCharaModels()) AddBodyMotions(writer, m.body, IdleMotionOf(m.geometry));
    }
}

void AddStillFigureRecords(ArchiveId id, ArchiveWriter& writer, const FieldCharaModel& body, const MrbBuilder& figure) {
    // The three archives need three calls with the same body and figure. The geometry name written
    // into the description is the file name used for the geometry, which is how the two find each
    // other.
    if (id == kCharaDescArchive) {
        const std::vector<uint8_t> desc = WriteCharaDescRecord(DescriptionOf(body));
        writer.Add(std::string(body.body) + ".TXT", std::span<const uint8_t>(desc));
    } else if (id == kCharaGeometryArchive) {
        const std::vector<uint8_t> model = figure.Build();
        writer.Add(body.geometry, std::span<const uint8_t>(model), true);
    } else if (id == kCharaMotionArchive) {
        AddBodyMotions(writer, body.body, MotionOnlyMrb(figure));
    }
}

}  // namespace tools
