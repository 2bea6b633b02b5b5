/*
 * Packs plain geometry, bone, motion and collision values into an mrb container held in memory.
 * The chunk functions flatten their input into byte streams tagged with a stream number and an
 * element size; callers gather the chunks in a list, and Build writes them in that order, working
 * out the element counts and the stream mask itself. The box and quad helpers append to a mesh the
 * caller owns, offsetting position indices by what is already there. Index ranges and list lengths
 * that must agree are the caller's to keep. Two sample builders at the end run this path on small
 * skinned models.
 */
#include "tools/mrb_builder.h"

#include <algorithm>
#include <cmath>

#include "tools/le_bytes.h"

namespace tools {
namespace {

// A row takes 4 * N bytes with nothing between rows, so the element size given with the result has
// to follow N: 8, 12 or 16 for 2, 3 or 4 floats.
template <size_t N>
std::vector<uint8_t> Floats(const std::vector<std::array<float, N>>& values) {
    std::vector<uint8_t> out;
    for (const auto& v : values)
        for (float f : v) PutFloat(out, f);
    return out;
}

std::vector<uint8_t> Triples(const std::vector<MrbBuilder::Index3>& values) {
    std::vector<uint8_t> out;
    for (const auto& t : values)
        for (uint16_t i : t) Put16(out, i);
    return out;
}

std::vector<uint8_t> Words(const std::vector<uint32_t>& values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values) Put32(out, v);
    return out;
}

// The stream made from this has element size 1, so its count is a number of bytes rather than of
// names.
std::vector<uint8_t> Names(const std::vector<std::string>& names) {
    std::vector<uint8_t> out;
    PutNames(out, names);
    return out;
}

}  // namespace

// The index is both the sort key and the bit number in Build's mask, so it must stay below 32 and
// be unique within the chunk. The order of adding does not matter.
void MrbBuilder::Chunk::Add(uint32_t index, uint32_t elementSize, std::vector<uint8_t> data) {
    streams.push_back({index, elementSize, std::move(data)});
}

// UV indices reuse the position indices, so on entry the mesh must hold as many UVs as positions.
// Indices are 16 bits wide, which bounds a mesh to 65536 positions.
void MrbBuilder::AddQuad(Mesh& mesh, const std::array<std::array<float, 3>, 4>& corners,
                         const std::array<float, 3>& normal) {
    const auto base = static_cast<uint16_t>(mesh.positions.size());
    const auto normalBase = static_cast<uint16_t>(mesh.normals.size());
    for (size_t i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        // Corners 0 to 3 get (0,0), (1,0), (1,1) and (0,1).
        mesh.uvs.push_back({i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
    }
    mesh.normals.push_back(normal);
    mesh.normals.push_back({-normal[0], -normal[1], -normal[2]});
    const auto v = [base](int i) { return static_cast<uint16_t>(base + i); };
    // The last two triangles repeat the first two with the winding reversed, so one pair remains
    // whichever winding is culled; that second pair takes the negated normal.
    const std::array<MrbBuilder::Index3, 4> triangles = {{{v(0), v(1), v(2)}, {v(0), v(2), v(3)},
                                                          {v(0), v(2), v(1)}, {v(0), v(3), v(2)}}};
    for (size_t t = 0; t < 4; ++t) {
        mesh.triangles.push_back(triangles[t]);
        mesh.uvIndices.push_back(triangles[t]);
        const auto n = static_cast<uint16_t>(normalBase + (t < 2 ? 0 : 1));
        mesh.normalIndices.push_back({n, n, n});
    }
}

// Positions and triangles are written even when empty. The optional pairs depend on their value
// list, so indices without values are left out along with their mask bits.
MrbBuilder::Chunk MrbBuilder::MeshChunk(const Mesh& mesh) {
    Chunk c{1, mesh.name, {}};
    c.Add(0, 12, Floats(mesh.positions));
    c.Add(1, 6, Triples(mesh.triangles));
    if (!mesh.normals.empty()) {
        c.Add(2, 12, Floats(mesh.normals));
        c.Add(3, 6, Triples(mesh.normalIndices));
    }
    if (!mesh.uvs.empty()) {
        c.Add(4, 8, Floats(mesh.uvs));
        c.Add(5, 6, Triples(mesh.uvIndices));
    }
    if (!mesh.colours.empty()) {
        c.Add(6, 4, Words(mesh.colours));
        c.Add(7, 6, Triples(mesh.colourIndices));
    }
    if (!mesh.boneNames.empty()) {
        c.Add(9, 1, Names(mesh.boneNames));
        // One skin is 20 bytes: three weights (12), a zero word (4) and four bone numbers (4).
        std::vector<uint8_t> skins;
        for (const Skin& s : mesh.skins) {
            for (float w : s.weights) PutFloat(skins, w);
            Put32(skins, 0);
            skins.insert(skins.end(), s.bones.begin(), s.bones.end());
        }
        c.Add(10, 20, std::move(skins));
    }
    return c;
}

// A bone's place in the list is its number, which parent refers to; the default of 255 is for a
// bone without one. A record is 8 leading bytes and ten floats, 48 in total.
MrbBuilder::Chunk MrbBuilder::SkeletonChunk(const std::vector<Bone>& bones) {
    Chunk c{2, "skeleton", {}};
    std::vector<std::string> names;
    std::vector<uint8_t> records;
    for (const Bone& b : bones) {
        names.push_back(b.name);
        records.insert(records.end(), {b.flags, 0, 0, 0, 255, b.parent, 255, 255});
        for (float f : b.position) PutFloat(records, f);
        for (float f : b.rotation) PutFloat(records, f);
        for (float f : b.scale) PutFloat(records, f);
    }
    c.Add(0, 1, Names(names));
    c.Add(1, 48, std::move(records));
    return c;
}

MrbBuilder::Chunk MrbBuilder::MotionChunk(const Motion& m) {
    Chunk c{3, m.name, {}};
    c.Add(0, 1, Names(m.tracks));
    c.Add(1, 4, Words(m.keyTimes));
    if (!m.events.empty()) {
        std::vector<uint8_t> events;
        for (const auto& [time, name] : m.events) {
            Put32(events, time);
            // The field is 64 zero bytes with at most 63 copied in, so a zero remains at its end;
            // with the time word an event is 68 bytes.
            std::vector<uint8_t> text(64, 0);
            std::copy_n(name.begin(), std::min<size_t>(name.size(), 63), text.begin());
            events.insert(events.end(), text.begin(), text.end());
        }
        c.Add(3, 68, std::move(events));
    }
    if (m.transition != 0) c.Add(4, 4, Words({m.transition}));
    c.Add(5, 12, Floats(m.positions));
    c.Add(6, 16, Floats(m.rotations));
    c.Add(7, 12, Floats(m.scales));
    std::vector<uint8_t> keys;
    for (const auto& track : m.keys) {
        const std::vector<uint8_t> one = Triples(track);
        keys.insert(keys.end(), one.begin(), one.end());
    }
    // An element is one track's whole row of keys: two key times give 12-byte elements, and the
    // count then equals the number of tracks. A track therefore needs one triple per key time.
    c.Add(8, static_cast<uint32_t>(m.keyTimes.size() * 6), std::move(keys));
    return c;
}

// Fifteen floats make the 60-byte record. Tags travel in a stream of their own, so leaving them
// out does not change the records.
MrbBuilder::Chunk MrbBuilder::BoxChunk(const std::vector<Box>& boxes, bool withTags) {
    Chunk c{4, "boxes", {}};
    std::vector<uint8_t> records;
    std::vector<uint32_t> tags;
    for (const Box& b : boxes) {
        for (float f : b.centre) PutFloat(records, f);
        for (float f : b.size) PutFloat(records, f);
        for (float f : b.axes) PutFloat(records, f);
        tags.push_back(b.tag);
    }
    c.Add(1, 60, std::move(records));
    if (withTags) c.Add(2, 4, Words(tags));
    return c;
}

MrbBuilder::Chunk MrbBuilder::TriangleChunk(const std::vector<Triangle>& triangles) {
    Chunk c{5, "triangles", {}};
    std::vector<uint8_t> records;
    for (const Triangle& t : triangles) {
        for (float f : t.corners) PutFloat(records, f);
        for (float f : t.extra) PutFloat(records, f);
        Put32(records, t.tag);
    }
    c.Add(0, 48, std::move(records));
    return c;
}

std::vector<uint8_t> MrbBuilder::Build() const {
    std::vector<uint8_t> out;
    Put32(out, 0x0042524D);
    Put32(out, 10);
    Put32(out, static_cast<uint32_t>(chunks.size()));
    for (const Chunk& c : chunks) {
        std::vector<Stream> streams = c.streams;
        std::sort(streams.begin(), streams.end(), [](const Stream& a, const Stream& b) { return a.index < b.index; });
        uint32_t mask = 0;
        // A stream block does not hold its own number, so the mask and the rising order tell which
        // is which: streams 0, 1 and 4 give 1 + 2 + 16 = 19.
        for (const Stream& s : streams) mask |= 1u << s.index;
        Put32(out, c.type);
        // At most 31 characters are copied, which leaves a zero at the end of the field.
        std::vector<uint8_t> name(32, 0);
        std::copy_n(c.name.begin(), std::min<size_t>(c.name.size(), 31), name.begin());
        out.insert(out.end(), name.begin(), name.end());
        Put32(out, 0);
        Put32(out, mask);
        for (const Stream& s : streams) {
            // An element size of 0, as from a motion without key times, would divide by zero; the
            // count is then the byte length, while the 0 is still written.
            const uint32_t size = s.elementSize == 0 ? 1 : s.elementSize;
            Put32(out, static_cast<uint32_t>(s.data.size() / size));
            Put32(out, s.elementSize);
            // The padding brings the next word to a multiple of four and is not counted: one
            // 6-byte triangle is followed by two zero bytes.
            out.insert(out.end(), s.data.begin(), s.data.end());
            while (out.size() % 4 != 0) out.push_back(0);
        }
    }
    return out;
}

namespace {

// "wave": the bone "arm" at its joint turned a quarter turn about z over one
// second, with the event "half" at 500.
MrbBuilder::Motion WaveMotion(const std::array<float, 3>& joint) {
    MrbBuilder::Motion wave;
    wave.name = "wave";
    wave.tracks = {"arm"};
    wave.keyTimes = {0, 1000};
    wave.positions = {joint};
    // The quaternion holds the sine and cosine of half the angle; for a quarter turn that is 45
    // degrees, where both are sqrt(0.5).
    const float half = std::sqrt(0.5f);
    wave.rotations = {{0, 0, 0, 1}, {0, 0, half, half}};
    wave.scales = {{1, 1, 1}};
    // Both keys share position 0 and scale 0; just the rotation index moves, from 0 to 1.
    wave.keys = {{{0, 0, 0}, {0, 1, 0}}};
    wave.events = {{500, "half"}};
    return wave;
}

}  // namespace

MrbBuilder MrbBuilder::SkinnedTriangle(float scale) {
    MrbBuilder b;
    Bone root{"root"};
    Bone arm{"arm"};
    arm.parent = 0;
    arm.position = {2 * scale, 0, 0};
    b.chunks.push_back(SkeletonChunk({root, arm}));

    Mesh mesh;
    mesh.name = "tri";
    mesh.positions = {{0, 0, 0}, {2 * scale, 0, 0}, {2 * scale, scale, 0}};
    mesh.triangles = {{0, 1, 2}};
    mesh.normals = {{0, 0, -1}};
    mesh.normalIndices = {{0, 0, 0}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}};
    mesh.uvIndices = {{0, 1, 2}};
    mesh.boneNames = {"root", "arm"};
    // Skins go with positions by order: the first corner hangs on root through the default
    // weights, the second is split half and half, the third follows the arm.
    Skin onRoot;
    Skin shared;
    shared.weights = {0.5f, 0.5f, 0};
    shared.bones = {0, 1, 255, 255};
    Skin onArm;
    onArm.bones = {1, 255, 255, 255};
    mesh.skins = {onRoot, shared, onArm};
    b.chunks.push_back(MeshChunk(mesh));

    b.chunks.push_back(MotionChunk(WaveMotion({2 * scale, 0, 0})));

    Box box;
    box.centre = {scale, 0.5f * scale, 0};
    box.size = {scale, scale, scale};
    box.tag = 7;
    b.chunks.push_back(BoxChunk({box}));
    return b;
}

// A closed box from lo to hi, every corner on one bone, appended to the mesh.
void MrbBuilder::AddBox(MrbBuilder::Mesh& mesh, std::array<float, 3> lo, std::array<float, 3> hi, uint8_t bone) {
    const auto first = static_cast<uint16_t>(mesh.positions.size());
    // Bits 0, 1 and 2 of the corner number choose hi for x, y and z, so corner 5 is (hi, lo, hi).
    for (int i = 0; i < 8; ++i)
        mesh.positions.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
    MrbBuilder::Skin skin;
    skin.bones = {bone, 255, 255, 255};
    mesh.skins.insert(mesh.skins.end(), 8, skin);
    // Each face as two triangles of corner numbers, with its outward normal.
    struct Face {
        std::array<uint16_t, 4> corners;
        std::array<float, 3> normal;
    };
    // The corners run so that the right-hand rule on the first three gives the listed normal;
    // another order could turn a face inside out.
    static constexpr Face kFaces[] = {{{0, 2, 3, 1}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
                                      {{0, 4, 6, 2}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},
                                      {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 6, 7, 3}, {0, 1, 0}}};
    for (const Face& f : kFaces) {
        const auto normal = static_cast<uint16_t>(mesh.normals.size());
        mesh.normals.push_back(f.normal);
        const auto c = [&](int k) { return static_cast<uint16_t>(first + f.corners[static_cast<size_t>(k)]); };
        mesh.triangles.push_back({c(0), c(1), c(2)});
        mesh.triangles.push_back({c(0), c(2), c(3)});
        mesh.normalIndices.push_back({normal, normal, normal});
        mesh.normalIndices.push_back({normal, normal, normal});
        // These indices are not offset: the boxes share UVs 0 to 3, which the caller must put in
        // the mesh.
        mesh.uvIndices.push_back({0, 1, 2});
        mesh.uvIndices.push_back({0, 2, 3});
    }
}

MrbBuilder MrbBuilder::SkinnedFigure() {
    MrbBuilder b;
    // The joint lies on the top of the right arm's box. The wave motion gets the same point, so
    // its first key matches the rest pose.
    constexpr std::array<float, 3> kShoulder{26, 132, 0};
    Bone root{"root"};
    Bone arm{"arm"};
    arm.parent = 0;
    arm.position = kShoulder;
    b.chunks.push_back(SkeletonChunk({root, arm}));

    Mesh mesh;
    mesh.name = "body";
    mesh.boneNames = {"root", "arm"};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddBox(mesh, {-18, 0, -8}, {-3, 80, 8}, 0);     // left leg
    AddBox(mesh, {3, 0, -8}, {18, 80, 8}, 0);       // right leg
    AddBox(mesh, {-21, 78, -11}, {21, 135, 11}, 0);  // torso
    AddBox(mesh, {-11, 137, -10}, {11, 165, 10}, 0);  // head
    AddBox(mesh, {-31, 78, -6}, {-22, 132, 6}, 0);   // left arm
    AddBox(mesh, {22, 78, -6}, {31, 132, 6}, 1);     // right arm
    b.chunks.push_back(MeshChunk(mesh));

    b.chunks.push_back(MotionChunk(WaveMotion(kShoulder)));

    Box box;
    // Spans x -31 to 31, y 0 to 165 and z -11 to 11, the outer limits of the six body boxes.
    box.centre = {0, 82.5f, 0};
    box.size = {62, 165, 22};
    box.tag = 7;
    b.chunks.push_back(BoxChunk({box}));
    return b;
}

}  // namespace tools
