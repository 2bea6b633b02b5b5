/*
 * Builds the sample effects and the skill table as byte images. WriteNode turns drafts of nodes
 * and tracks into effect images, BuildIndexedPack packs these and the skill records, and
 * WriteSampleEffectFiles puts the two packs on disk. The EFI images and the bonfire's description
 * and geometry go into archives through AddSampleEffectRecords instead. The parts find each other
 * by name or number: a node's file names an EFI image or the logs' description, and a skill's
 * slots hold effect ids, so both sides have to change together.
 */
#include "tools/effect_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/os/file_system.h"
#include "tools/another_book_samples.h"
#include "tools/archive_writer.h"
#include "tools/chara_samples.h"
#include "tools/field_env_samples.h"
#include "tools/le_bytes.h"
#include "tools/mrb_builder.h"
#include "tools/partner_protect_samples.h"
#include "tools/sample_data.h"

namespace tools {

namespace {

constexpr size_t kNodeBytes = 124;

// Overwrites four existing bytes, lowest first. The space must have been made with resize before,
// because nothing grows here.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Copying the bytes gives the float's bit pattern without breaking the aliasing rules; a cast
// would convert the value instead, turning 1.0f into 1 rather than 0x3F800000.
uint32_t FloatBits(float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    return v;
}

// Adds the text with its closing zero and returns where it starts, which the caller stores as a
// link.
size_t AppendText(std::vector<uint8_t>& out, const std::string& text) {
    const size_t at = out.size();
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return at;
}

// Writes the node, then its children and its siblings; answers its offset.
size_t WriteNode(std::vector<uint8_t>& out, const EffectNodeDraft& node) {
    // Links are kept as offsets from the start of the buffer and not as pointers, since each
    // append may move the vector's memory.
    const size_t at = out.size();
    // The zero fill matters: a link that is never set stays 0, which means there is no file,
    // track, child or sibling. No record can start at 0, because BuildEffectImage puts 16 bytes in
    // front of the root.
    out.resize(at + kNodeBytes, 0);
    Set32(out, at + 16, static_cast<uint32_t>(node.start));
    Set32(out, at + 20, static_cast<uint32_t>(node.end));
    Set32(out, at + 24, node.repeat);
    for (int i = 0; i < 3; ++i) Set32(out, at + 44 + 4 * static_cast<size_t>(i), FloatBits(node.offset[i]));
    Set32(out, at + 92, node.billboard);
    Set32(out, at + 100, static_cast<uint32_t>(node.detail));
    out[at + 104] = node.flags;
    Set32(out, at + 4, static_cast<uint32_t>(AppendText(out, node.name)));
    if (!node.file.empty()) Set32(out, at + 8, static_cast<uint32_t>(AppendText(out, node.file)));
    size_t previousTrack = 0;
    // Tracks form a linked list: the node's word at 120 holds the first, and each track's word at
    // 28 holds the next. The last one keeps 0 there.
    for (const EffectTrackDraft& t : node.tracks) {
        const size_t track = out.size();
        out.resize(track + kSampleTrackBytes, 0);
        Set32(out, track + 16, static_cast<uint32_t>(t.start));
        Set32(out, track + 20, static_cast<uint32_t>(t.end));
        Set32(out, track + 36, static_cast<uint32_t>(t.type));
        // Free words go in after the fixed fields and texts after the words, so a later one wins
        // where they overlap. Offsets count from the start of the track, and a word or a text with
        // its closing zero must end within kSampleTrackBytes.
        for (const auto& [offset, value] : t.words) Set32(out, track + offset, value);
        for (const auto& [offset, text] : t.texts) std::memcpy(out.data() + track + offset, text.c_str(), text.size() + 1);
        if (previousTrack == 0)
            Set32(out, at + 120, static_cast<uint32_t>(track));
        else
            Set32(out, previousTrack + 28, static_cast<uint32_t>(track));
        previousTrack = track;
    }
    size_t previousChild = 0;
    // The first child is linked from the parent's word at 112, each further one from the word at
    // 116 of the child before it. The recursion writes a child's whole subtree first, so siblings
    // needn't lie next to each other.
    for (const EffectNodeDraft& child : node.children) {
        const size_t c = WriteNode(out, child);
        if (previousChild == 0)
            Set32(out, at + 112, static_cast<uint32_t>(c));
        else
            Set32(out, previousChild + 116, static_cast<uint32_t>(c));
        previousChild = c;
    }
    return at;
}

// Asks the pixel function for each point, row by row from y = 0, and stores four bytes per pixel.
// The functions put alpha in the top byte of the word.
std::vector<uint8_t> RgbaImage(int32_t w, int32_t h, uint32_t (*pixel)(int32_t, int32_t, int32_t, int32_t)) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) Put32(out, pixel(x, y, w, h));
    return out;
}

uint32_t Glow(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The half moves the sample to the middle of the pixel, which makes the picture symmetric:
    // over 32 pixels the values run from -0.96875 to 0.96875.
    const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Alpha falls off linearly from the centre to the rim at distance 1. The corners lie further
    // out and would go negative without the clamp. The brightest pixels of a 32 x 32 image have d
    // of about 0.044 and get 243.
    const auto a = static_cast<uint32_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
    return (a << 24) | 0xFFF0A0;
}

uint32_t Ring(int32_t x, int32_t y, int32_t w, int32_t h) {
    const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f;
    // The distance is now measured from a circle of radius 0.7. With the factor 5 below, alpha
    // reaches 0 at 0.2 to either side, so the ring spans the radii 0.5 to 0.9.
    const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - 0.7f);
    const auto a = static_cast<uint32_t>(std::clamp(1.0f - d * 5.0f, 0.0f, 1.0f) * 255.0f);
    return (a << 24) | 0xFFFFFF;
}

uint32_t Flame(int32_t x, int32_t y, int32_t w, int32_t h) {
    const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
    // No half is added here, so the first row has v = 0 and is fully transparent. Alpha grows
    // towards the last row and towards the middle column.
    const float v = static_cast<float>(y) / static_cast<float>(h);
    const auto a = static_cast<uint32_t>(std::clamp((1.0f - std::fabs(dx)) * v, 0.0f, 1.0f) * 255.0f);
    return (a << 24) | 0xFF8020;
}

// 3 x 5 digit glyphs, one row a line of three bits.
constexpr uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                                    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Blows a glyph up to 12 x 15 pixels, each bit 4 wide and 3 high, with 2 empty columns on the left
// and right and 1 empty row on top. The digit must be 0 to 9, as it indexes kDigits directly.
EfiImageDraft DigitImage(int32_t d, uint32_t colour) {
    EfiImageDraft image{1, 3, 16, 16, {}};
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const int32_t gx = (x - 2) / 4, gy = (y - 1) / 3;
            // The tests on x and y are needed besides gx and gy: integer division rounds towards
            // zero, so x = 0 gives gx = -2 / 4 = 0 and would pass as the first column. The limits
            // on gx and gy come before the lookup, which keeps the index and the shift in range.
            // The leftmost column reads bit 2.
            const bool on = x >= 2 && gx < 3 && y >= 1 && gy < 5 && ((kDigits[d][gy] >> (2 - gx)) & 1) != 0;
            Put32(image.pixels, on ? colour : 0);
        }
    }
    return image;
}

EffectTrackDraft Colour(int32_t start, int32_t end, float alpha0, float alpha1) {
    EffectTrackDraft t{1, start, end, {}, {}};
    t.F(40, alpha0).F(44, alpha1);
    for (size_t at : {60, 64, 76, 80, 92, 96}) t.F(at, 1.0f);
    return t;
}

EffectTrackDraft Scale(int32_t start, int32_t end, float s0, float s1) {
    EffectTrackDraft t{3, start, end, {}, {}};
    t.F(40, 0.0f).F(44, 1.0f);
    // The start scale fills the words at 60, 64 and 68, the end scale those at 72, 76 and 80, so
    // all three axes grow alike.
    for (size_t i = 0; i < 3; ++i) t.F(60 + 4 * i, s0).F(72 + 4 * i, s1);
    return t;
}

EffectNodeDraft GlowPreview() {
    EffectNodeDraft glow{"glow", "GLOW.EFI", 0, 30, 1, {0, 0, 0}, 4, 0, 0, {}, {}};
    // The second track takes over at 15 with the scale the first one reached and returns to 1.0,
    // so the loop closes without a jump.
    glow.tracks = {Scale(0, 15, 1.0f, 1.6f), Scale(15, 30, 1.6f, 1.0f)};
    return EffectNodeDraft{"root", "", 0, 30, 1, {0, 0, 0}, 4, 0, 0, {}, {glow}};
}

EffectNodeDraft Hit() {
    EffectNodeDraft ring{"ring", "RING.EFI", 0, 12, 0, {0, 40, 0}, 0, 0, 0, {}, {}};
    // Both tracks cover the same 12 frames: the ring grows fourfold while it fades out.
    ring.tracks = {Scale(0, 12, 0.5f, 2.0f), Colour(0, 12, 1.0f, 0.0f)};
    EffectNodeDraft sparks{"sparks", "SPARK.EFI", 0, 6, 0, {0, 40, 0}, 0, 0, 0, {}, {}};
    EffectTrackDraft emit{4, 0, 4, {}, {}};
    emit.I(104, 3).I(32 + 8, 3).F(32 + 12, 10.0f).F(32 + 20, 8.0f);
    for (size_t i = 0; i < 3; ++i) emit.F(32 + 36 + 4 * i, -3.0f).F(32 + 48 + 4 * i, 3.0f);
    // The constant doesn't fit a signed 32-bit number, hence the cast; I() turns it back into the
    // same bits, so the word is stored unchanged.
    emit.F(32 + 32, -0.2f).I(32 + 76, 10).I(32 + 80, 15).I(32 + 84, static_cast<int32_t>(0xFFFFC040u));
    sparks.tracks = {emit};
    return EffectNodeDraft{"root", "", 0, 15, 0, {0, 0, 0}, 4, 0, 0, {}, {ring, sparks}};
}

// The file name is made from the set and the digit, for example DIGITR7.EFI, and has to match a
// name in SampleEffectDefinitions.
EffectNodeDraft Digit(int32_t d, const char* set) {
    EffectNodeDraft digit{"digit", std::string(set) + std::to_string(d) + ".EFI", 0, 30, 0, {0, 60, 0}, 0, 0, 0, {}, {}};
    EffectTrackDraft rise{6, 0, 29, {}, {}};
    // The word at 52 is the inverse of the track's 29 frames.
    rise.F(40, 0.0f).F(52, 1.0f / 29.0f).F(72, 30.0f);
    // The digit keeps its full strength up to frame 20 and fades in the last 10.
    digit.tracks = {rise, Colour(20, 30, 1.0f, 0.0f)};
    return EffectNodeDraft{"root", "", 0, 30, 0, {0, 0, 0}, 4, 0, 0, {}, {digit}};
}

// The crib of logs under the bonfire's flame, glowing a little brighter and
// back again with the fire.
EffectNodeDraft BonfireLogs() {
    EffectNodeDraft logs{"logs", kSampleBonfireLogs, 0, 60, 0, {0, 0, 0}, 4, 0, 0, {}, {}};
    EffectTrackDraft glow{1, 0, 30, {}, {}};
    glow.F(40, 1.0f).F(44, 1.0f).F(60, 0.55f).F(64, 0.8f).F(76, 0.3f).F(80, 0.4f).F(92, 0.15f).F(96, 0.18f);
    EffectTrackDraft fade{1, 30, 60, {}, {}};
    // Each pair is the one above with its ends swapped, for example 0.55 to 0.8 and then 0.8 to
    // 0.55. The colour is therefore the same at frames 0 and 60.
    fade.F(40, 1.0f).F(44, 1.0f).F(60, 0.8f).F(64, 0.55f).F(76, 0.4f).F(80, 0.3f).F(92, 0.18f).F(96, 0.15f);
    logs.tracks = {glow, fade};
    return logs;
}

// Four square logs, two along x under two along z.
std::vector<uint8_t> BonfireLogsGeometry() {
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::SkeletonChunk({MrbBuilder::Bone{"root"}}));
    MrbBuilder::Mesh logs;
    // SampleBonfireLogsDescription refers to the mesh by this name.
    logs.name = "logs";
    MrbBuilder::AddBox(logs, {-40, 0, -28}, {40, 12, -16}, 0);
    MrbBuilder::AddBox(logs, {-40, 0, 16}, {40, 12, 28}, 0);
    // The lower pair ends at height 12 and this pair starts there, so the logs touch without
    // overlapping.
    MrbBuilder::AddBox(logs, {-28, 12, -40}, {-16, 24, 40}, 0);
    MrbBuilder::AddBox(logs, {16, 12, -40}, {28, 24, 40}, 0);
    b.chunks.push_back(MrbBuilder::MeshChunk(logs));
    return b.Build();
}

// Combines the logs, a flame emitter and a pulsing glow under one root. The children all last 60
// frames like the root, and the logs and the glow end as they began, so they carry on smoothly
// when the root repeats.
EffectNodeDraft Bonfire() {
    EffectNodeDraft flame{"flame", "FLAME.EFI", 0, 60, 0, {0, 0, 0}, 0, 0, 0, {}, {}};
    EffectTrackDraft emit{4, 0, 60, {}, {}};
    emit.I(104, 1).I(32 + 8, 1).F(32 + 12, 20.0f).F(32 + 20, 24.0f).F(32 + 52, 1.5f).F(32 + 40, 0.8f);
    emit.I(32 + 76, 30).I(32 + 80, 45).I(32 + 84, static_cast<int32_t>(0xFFFFA040u));
    flame.tracks = {emit};
    EffectNodeDraft glow{"glow", "GLOW.EFI", 0, 60, 0, {0, 20, 0}, 0, 0, 0, {}, {}};
    glow.tracks = {Scale(0, 30, 3.0f, 3.4f), Scale(30, 60, 3.4f, 3.0f)};
    return EffectNodeDraft{"root", "", 0, 60, 1, {0, 0, 0}, 4, 0, 0, {}, {BonfireLogs(), flame, glow}};
}

}  // namespace

// Stores a raw word under its offset in the track; a second call for the same offset replaces the
// first. These setters return the track itself so that calls can be chained.
EffectTrackDraft& EffectTrackDraft::I(size_t at, int32_t v) {
    words[at] = static_cast<uint32_t>(v);
    return *this;
}
EffectTrackDraft& EffectTrackDraft::F(size_t at, float v) {
    words[at] = FloatBits(v);
    return *this;
}
EffectTrackDraft& EffectTrackDraft::Text(size_t at, const std::string& text) {
    texts[at] = text;
    return *this;
}

// The root always starts at offset 16. For GlowPreview its name follows at 16 + 124 = 140, and as
// "root" takes five bytes with its zero, the child starts at 145. Records aren't padded, so
// offsets can be odd.
std::vector<uint8_t> BuildEffectImage(const EffectNodeDraft& root, uint32_t version) {
    std::vector<uint8_t> out;
    Put32(out, 12);  // a version block
    Put32(out, 0);
    Put32(out, version);
    Put32(out, 0);  // the end of the chain; the root follows
    WriteNode(out, root);
    return out;
}

std::vector<uint8_t> BuildEfiDefinition(int32_t blendMode, const std::vector<EfiImageDraft>& images) {
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint32_t>(blendMode));
    Put16(out, static_cast<uint32_t>(images.size()));
    // Pixel data starts after the 4-byte header and the 28-byte entries, and the offset counts
    // from the start of the file. A single image starts at 32, the first of two at 60.
    size_t pixels = 4 + 28 * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        const EfiImageDraft& image = images[i];
        Put16(out, static_cast<uint32_t>(i));
        Put16(out, static_cast<uint32_t>(image.ticks));
        Put16(out, static_cast<uint32_t>(image.format));
        out.resize(out.size() + 10, 0);
        Put16(out, static_cast<uint32_t>(image.width));
        Put16(out, static_cast<uint32_t>(image.height));
        Put32(out, 0);
        Put32(out, static_cast<uint32_t>(pixels));
        // Moves on by the bytes the image really holds, so the next entry points right behind it.
        // The loop below must append the pixels in the same order.
        pixels += image.pixels.size();
    }
    for (const EfiImageDraft& image : images) out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}

std::vector<uint8_t> BuildTga(int32_t width, int32_t height, int32_t depth, uint8_t alphaBits,
                              const std::vector<uint8_t>& topDownPixels, bool topDown) {
    std::vector<uint8_t> out(18, 0);
    // Type 2 is an uncompressed true-colour picture; width, height and depth follow at their
    // places in the 18-byte TGA header.
    out[2] = 2;
    out[12] = static_cast<uint8_t>(width), out[13] = static_cast<uint8_t>(width >> 8);
    out[14] = static_cast<uint8_t>(height), out[15] = static_cast<uint8_t>(height >> 8);
    out[16] = static_cast<uint8_t>(depth);
    // The low bits give the number of alpha bits, and 0x20 says that the first stored row is the
    // top one.
    out[17] = static_cast<uint8_t>(alphaBits | (topDown ? 0x20 : 0));
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(depth / 8);
    for (int32_t y = 0; y < height; ++y) {
        // The input always has its top row first. For a bottom-up file the rows are taken in
        // reverse: with a height of 3, the first row written is source row 2. The input must hold
        // at least row * height bytes.
        const size_t source = row * static_cast<size_t>(topDown ? y : height - 1 - y);
        out.insert(out.end(), topDownPixels.begin() + static_cast<std::ptrdiff_t>(source),
                   topDownPixels.begin() + static_cast<std::ptrdiff_t>(source + row));
    }
    return out;
}

// The index takes 0x30000 bytes: a 4-byte offset per id from 0, then a 2-byte size per id from
// 0x20000. That leaves room for ids 0 to 32767 and for records of up to 65535 bytes. An id without
// a record has offset and size 0.
std::vector<uint8_t> BuildIndexedPack(const std::map<int32_t, std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(0x30000, 0);
    for (const auto& [id, bytes] : records) {
        // The offset has to be taken before the bytes are appended. The first record starts at
        // 0x30000, and the map hands the records over by rising id.
        Set32(out, static_cast<size_t>(id) * 4, static_cast<uint32_t>(out.size()));
        out[0x20000 + static_cast<size_t>(id) * 2] = static_cast<uint8_t>(bytes.size());
        out[0x20000 + static_cast<size_t>(id) * 2 + 1] = static_cast<uint8_t>(bytes.size() >> 8);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<uint8_t> BuildSkillEffectRecord(const SkillEffectDraft& s) {
    std::vector<uint8_t> out(728, 0);
    out[0] = static_cast<uint8_t>(s.skillId), out[1] = static_cast<uint8_t>(s.skillId >> 8);
    // Stopping at 63 characters leaves the last of the 64 two-byte places zero as an end mark; the
    // description below does the same with 255 of 256. Longer texts are cut off.
    for (size_t i = 0; i < s.name.size() && i < 63; ++i) {
        out[4 + 2 * i] = static_cast<uint8_t>(s.name[i]);
        out[5 + 2 * i] = static_cast<uint8_t>(s.name[i] >> 8);
    }
    for (size_t i = 0; i < s.description.size() && i < 255; ++i) {
        out[132 + 2 * i] = static_cast<uint8_t>(s.description[i]);
        out[133 + 2 * i] = static_cast<uint8_t>(s.description[i] >> 8);
    }
    out[644] = s.maxLevel;
    out[645] = s.category;
    out[646] = s.key;
    for (size_t i = 0; i < 3; ++i) {
        out[648 + 2 * i] = static_cast<uint8_t>(s.properties[i]);
        out[649 + 2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(s.properties[i]) >> 8);
    }
    out[654] = static_cast<uint8_t>(s.range);
    Set32(out, 658, s.weaponMask);
    Set32(out, 670, static_cast<uint32_t>(s.warCondition));
    out[655] = s.targetFlags;
    out[656] = s.areaType;
    out[657] = static_cast<uint8_t>(s.areaSize);
    Set32(out, 666, s.flags);
    out[678] = static_cast<uint8_t>(s.kind), out[679] = static_cast<uint8_t>(s.kind >> 8);
    for (size_t i = 0; i < 10; ++i) Set32(out, 682 + 4 * i, static_cast<uint32_t>(s.slots[i]));
    out[722] = static_cast<uint8_t>(s.startMotion), out[723] = static_cast<uint8_t>(s.startMotion >> 8);
    out[726] = static_cast<uint8_t>(s.resultMotion), out[727] = static_cast<uint8_t>(s.resultMotion >> 8);
    return out;
}

// The names here are the ones the effect nodes ask for. The spark is the glow drawn at 8 x 8, and
// each digit comes in two colours, white under DIGIT and red under DIGITR.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleEffectDefinitions() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    out.emplace_back("GLOW.EFI", BuildEfiDefinition(1, {{1, 3, 32, 32, RgbaImage(32, 32, Glow)}}));
    out.emplace_back("RING.EFI", BuildEfiDefinition(1, {{2, 3, 32, 32, RgbaImage(32, 32, Ring)}}));
    out.emplace_back("SPARK.EFI", BuildEfiDefinition(1, {{1, 3, 8, 8, RgbaImage(8, 8, Glow)}}));
    out.emplace_back("FLAME.EFI", BuildEfiDefinition(1, {{1, 3, 16, 16, RgbaImage(16, 16, Flame)}}));
    for (int32_t d = 0; d < 10; ++d) {
        out.emplace_back("DIGIT" + std::to_string(d) + ".EFI", BuildEfiDefinition(0, {DigitImage(d, 0xFFFFFFFF)}));
        out.emplace_back("DIGITR" + std::to_string(d) + ".EFI", BuildEfiDefinition(0, {DigitImage(d, 0xFFFF4040)}));
    }
    return out;
}

std::map<int32_t, std::vector<uint8_t>> SampleEffectImages() {
    std::map<int32_t, std::vector<uint8_t>> images;
    const std::vector<uint8_t> preview = BuildEffectImage(GlowPreview());
    // Many ids share one picture, and each gets its own copy in the map. If an id occurs again
    // further down, the later assignment wins.
    for (int32_t id : {1, 2, 1806, 1807, 1816, 1817}) images[id] = preview;
    // The card table's markers and announcements.
    for (int32_t id : {1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1512}) images[id] = preview;
    const std::vector<uint8_t> hit = BuildEffectImage(Hit());
    for (int32_t id : {8005, 8019, 8038, 8039, 8040, 8052, 8006, 8041, kPartnerProtectHitEffect}) images[id] = hit;
    images[kPartnerProtectLookEffect] = preview;  // the gate stone changes its look
    // The information windows' time flash, the minimap's marker, the arch's
    // start effect and its hall guards' ground effects.
    for (int32_t id : {1601, 1804, 1805, 1820}) images[id] = preview;
    for (int32_t d = 0; d < 10; ++d) {
        images[8300 + d] = BuildEffectImage(Digit(d, "DIGIT"));
        images[8500 + d] = BuildEffectImage(Digit(d, "DIGITR"));
        // The 8600 row repeats the white digits of 8300. Inserting into a std::map leaves
        // references to other entries valid, so reading one while adding another is fine.
        images[8600 + d] = images[8300 + d];
    }
    images[9932] = BuildEffectImage(Bonfire());
    images[kSampleDomeEffect] = preview;  // Harrow ford's sky dome
    return images;
}

std::vector<uint8_t> SampleSkillEffectTable() {
    std::map<int32_t, std::vector<uint8_t>> records;
    // Records are numbered in the order they are added and not by skill, since the skill id is
    // inside the record. Slash takes 1 to 5 and Heal 6 to 8, so a skill put in between moves all
    // later numbers.
    int32_t next = 1;
    // Each skill has a record per level (the key byte); the skill windows
    // show the maximum level, three costs, the range, the weapons and the
    // description of the level shown.
    const auto add = [&records, &next](SkillEffectDraft draft, int32_t levels) {
        draft.maxLevel = static_cast<uint8_t>(levels);
        for (int32_t level = 1; level <= levels; ++level) {
            SkillEffectDraft d = draft;
            d.key = static_cast<uint8_t>(level);
            // The first property rises by 2 per level from the draft's value: Slash starts at 6
            // and has 14 at level 5.
            d.properties[0] = static_cast<int16_t>(draft.properties[0] + 2 * (level - 1));
            records[next++] = BuildSkillEffectRecord(d);
        }
    };
    const auto draft = [](int16_t id, const char16_t* name, uint8_t category, uint8_t targetFlags, int16_t kind) {
        SkillEffectDraft d;
        d.skillId = id;
        d.name = name;
        d.category = category;
        d.targetFlags = targetFlags;
        d.kind = kind;
        return d;
    };
    SkillEffectDraft slash = draft(1, u"Slash", 1, 2, 1);
    slash.slots[5] = 8005;
    slash.description = u"A swift cut at one foe in reach.$RDeals more damage at each level.";
    slash.properties[0] = 6;
    slash.range = 1;
    slash.weaponMask = 0x383E;
    add(slash, 5);
    SkillEffectDraft heal = draft(30, u"Heal", 1, 2, 1);
    heal.slots[1] = 1806;
    heal.slots[5] = 1807;
    heal.description = u"Mends the wounds of one companion or your own.$RHeals more at each level.";
    // Replaces the 2 passed to draft above.
    heal.targetFlags = 3;
    heal.properties[0] = 12;
    heal.range = 6;
    heal.weaponMask = 0x600000;
    add(heal, 3);
    SkillEffectDraft step = draft(2, u"Quick Step", 1, 1, 2);
    step.description = u"A light-footed dash that quickens your movement for a while.";
    step.properties[0] = 8;
    step.properties[1] = 4;
    add(step, 3);
    SkillEffectDraft guard = draft(3, u"Guard", 1, 1, 2);
    guard.description = u"Raise your shield and take blows on it.$RNeeds a shield in hand.";
    guard.properties[0] = 10;
    guard.weaponMask = 0x100;
    guard.flags = 0x800;
    add(guard, 5);
    SkillEffectDraft endurance = draft(100, u"Endurance", 0, 0, 2);
    endurance.description = u"Training that hardens the body: the most hit points rise with each level.";
    add(endurance, 10);
    // The literals have different lengths, but std::pair deduces a plain pointer for each. Both
    // elements thus have the same type, which the braced list needs.
    for (const auto& [id, name] : {std::pair{10, u"Cleave"}, std::pair{20, u"Riposte"}}) {
        SkillEffectDraft added = draft(static_cast<int16_t>(id), name, 1, 2, 1);
        added.description = u"A skill that comes with another.";
        added.properties[0] = 5;
        add(added, 1);
    }
    // The realm's ember rain: a bonfire stands on the cell it falls on (the
    // placed effect), each character it reaches flares and the ground under
    // it glows (the area result's effects).
    SkillEffectDraft emberRain = draft(kSampleAreaSkill, u"Ember Rain", 1, 4, 2);
    emberRain.areaType = 2;
    emberRain.areaSize = 3;
    emberRain.slots[0] = 9932;
    emberRain.slots[5] = 8005;
    emberRain.slots[9] = 1806;
    emberRain.description = u"Embers fall on the ground around a cell.";
    add(emberRain, 1);
    // The dual jobs' skills.
    const struct {
        int16_t id;
        const char16_t* name;
        int32_t levels;
    } dualSkills[] = {{40, u"Shield wall", 3}, {41, u"Taunt", 2}, {42, u"Rally", 2},
                      {43, u"Aimed shot", 3}, {44, u"Snare", 1}, {45, u"Old words", 1}};
    for (const auto& d : dualSkills) add(draft(d.id, d.name, 1, 2, 1), d.levels);
    // The another-world book's skills.
    for (const AnotherBookSkill& s : kAnotherBookSkills) add(draft(s.id, s.name, 1, 2, 1), kAnotherBookSkillLevels);
    // The partner-protect stage's skills.
    for (const PartnerProtectSampleSkill& s : kPartnerProtectSampleSkills) {
        SkillEffectDraft stage = draft(s.id, s.name, 1, 1, 1);
        stage.description = s.description;
        add(stage, s.levels);
    }
    return BuildIndexedPack(records);
}

CharaDescRecord SampleBonfireLogsDescription() {
    CharaDescRecord logs;
    logs.model = kSampleBonfireLogsGeometry;
    // The lookup runs from the node's file to this record, from its model to the geometry, and
    // from the entry's mesh to the mesh "logs" in it.
    CharaDescEntry wood;
    wood.mesh = "logs";
    wood.diffuse = {0.45f, 0.27f, 0.14f, 1.0f};
    wood.ambient = {0.45f, 0.27f, 0.14f, 1.0f};
    wood.emissive = {0.25f, 0.1f, 0.03f, 1.0f};
    logs.entries.push_back(wood);
    return logs;
}

// Adds only what belongs in the archive being written, so it can be called for each archive in
// turn; for other ids it does nothing.
void AddSampleEffectRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == 0) {
        for (const auto& [name, bytes] : SampleEffectDefinitions()) writer.Add(name, std::span<const uint8_t>(bytes));
    } else if (id == kCharaDescArchive) {
        const std::vector<uint8_t> record = WriteCharaDescRecord(SampleBonfireLogsDescription());
        writer.Add(kSampleBonfireLogs, std::span<const uint8_t>(record));
    } else if (id == kCharaGeometryArchive) {
        const std::vector<uint8_t> geometry = BonfireLogsGeometry();
        writer.Add(kSampleBonfireLogsGeometry, std::span<const uint8_t>(geometry), true);
    }
}

// Returns false at the first failure and describes it in error, which may be null. If the second
// file fails, the first one has already been written and stays.
bool WriteSampleEffectFiles(const std::string& root, std::string* error) {
    const std::string dir = root + "/data/effect";
    if (!MakeDirectories(dir)) {
        if (error) *error = "cannot create " + dir;
        return false;
    }
    const std::vector<uint8_t> pack = BuildIndexedPack(SampleEffectImages());
    const std::vector<uint8_t> table = SampleSkillEffectTable();
    // The list holds pointers, so the packs, each with an index of 0x30000 bytes, aren't copied.
    for (const auto& [name, bytes] : {std::pair{"EFFECT.SPP", &pack}, std::pair{"EFFECT.SSP", &table}}) {
        const std::string path = dir + "/" + name;
        if (!platform::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))) {
            if (error) *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace tools
