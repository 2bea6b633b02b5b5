/*
 * Builds the binary records of two sample maps in memory: ground grids, route nodes, object
 * templates, placements, freely placed models, minimap texels and the models and textures they
 * use. The Build functions turn drafts into bytes for a given format version, and the Sample, Ford
 * and small helper functions supply the drafts. AddSampleFieldRecords joins the two, choosing by
 * archive id which records go to the writer. Records refer to each other by name only, so
 * template, model, mesh and texture names must agree across the functions. The wall, gate and
 * river constants are shared by grids and pictures, which keeps the two in step.
 */
#include "tools/field_samples.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>

#include "tools/archive_writer.h"
#include "tools/chara_samples.h"
#include "tools/le_bytes.h"
#include "tools/mrb_builder.h"
#include "tools/texture_samples.h"

namespace tools {

namespace {

// Copies size + 1 bytes so that the terminating zero goes along; an empty string therefore still
// takes one byte.
void PutString(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.c_str(), s.c_str() + s.size() + 1); }

// Overwrites four bytes in place, low byte first, and never grows the buffer, so the placeholder
// at that offset must already have been written.
void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A mark fills a fixed field of 10 bytes: "ver1.0" gets four zeros after it, "MOFver1.0" one. A
// longer mark would make the unsigned subtraction wrap round.
void PutMark(std::vector<uint8_t>& out, const char* mark) {
    const std::string m(mark);
    out.insert(out.end(), m.begin(), m.end());
    out.resize(out.size() + (10 - m.size()), 0);
}

// Template fields from the width on; version 1 stores the flags in one byte.
void PutTemplateFields(std::vector<uint8_t>& out, const TemplateDraft& t, bool byteFlags) {
    // With four-byte flags these fields take 18 bytes, with byte flags 15. The offsets computed in
    // BuildTemplates count on the 18.
    out.push_back(t.width);
    out.push_back(t.depth);
    PutFloat(out, t.angle);
    Put16(out, t.reserved);
    Put16(out, static_cast<uint16_t>(t.offsetX));
    Put16(out, static_cast<uint16_t>(t.offsetZ));
    out.push_back(t.originX);
    out.push_back(t.originY);
    if (byteFlags) {
        // Only the low eight bits survive here, so a flag such as the lamp's 0x100 needs version 2
        // or 3.
        out.push_back(static_cast<uint8_t>(t.flags));
    } else {
        Put32(out, t.flags);
    }
}

// Brings the mask to width * depth / 8 + 1 bytes, padding with zeros or cutting off the excess.
// The 3 x 1 sign gets one byte; a footprint of exactly 8 cells gets two, as the extra byte is
// added even when the division leaves no remainder.
std::vector<uint8_t> MaskOf(const TemplateDraft& t) {
    std::vector<uint8_t> mask = t.maskBytes;
    mask.resize(static_cast<size_t>(t.width) * t.depth / 8 + 1, 0);
    return mask;
}

}  // namespace

// Writes a 49-byte header, zero but for the low-byte-first sizes at 36 and 38, then 17 bytes per
// cell, so cell i starts at 49 + 17 * i. The cell count is not checked against width * height; the
// caller must pass exactly that many, row by row.
std::vector<uint8_t> BuildGroundGrid(uint16_t width, uint16_t height, const std::vector<GroundCellDraft>& cells) {
    std::vector<uint8_t> out(49, 0);
    out[36] = static_cast<uint8_t>(width);
    out[37] = static_cast<uint8_t>(width >> 8);
    out[38] = static_cast<uint8_t>(height);
    out[39] = static_cast<uint8_t>(height >> 8);
    for (const GroundCellDraft& c : cells) {
        Put32(out, c.eventId);
        out.insert(out.end(), 7, 0);
        Put16(out, static_cast<uint16_t>(c.height));
        Put32(out, c.flags);
    }
    return out;
}

// There is no node count and no link count: each link list ends with 0xFFFFFFFF, so -1 cannot be
// used as a link. A node with two links takes 4 + 2 + 1 = 7 words, or 28 bytes.
std::vector<uint8_t> BuildRouteNodes(const std::vector<RouteNodeDraft>& nodes) {
    std::vector<uint8_t> out;
    for (const RouteNodeDraft& n : nodes) {
        Put32(out, static_cast<uint32_t>(n.id));
        Put32(out, static_cast<uint32_t>(n.x));
        Put32(out, 0);
        Put32(out, static_cast<uint32_t>(n.y));
        for (int32_t link : n.links) Put32(out, static_cast<uint32_t>(link));
        Put32(out, 0xFFFFFFFFu);
    }
    return out;
}

// Version 1 stores each template in one run with its strings and mask inline. The later versions
// put fixed-size records first and the strings and masks behind them, reached through offsets from
// the start of the file.
std::vector<uint8_t> BuildTemplates(int32_t version, const std::vector<TemplateDraft>& templates) {
    std::vector<uint8_t> out;
    if (version == 1) {
        PutMark(out, "ver1.0");
        Put32(out, static_cast<uint32_t>(templates.size()));
        for (const TemplateDraft& t : templates) {
            PutString(out, t.name);
            PutString(out, t.model);
            PutTemplateFields(out, t, true);
            const std::vector<uint8_t> mask = MaskOf(t);
            out.insert(out.end(), mask.begin(), mask.end());
            out.push_back(1);  // one 36-byte entry the client skips
            out.insert(out.end(), 36, 0xAB);
            out.push_back(0);
        }
        return out;
    }
    // Version 3 is the 18 bytes of fields plus three 4-byte offsets, 30 in all. Version 2 pads the
    // fields to 42, adds the offsets up to 54 and ends with five zero bytes at 59.
    const size_t stride = version == 2 ? 59 : 30;
    Put32(out, static_cast<uint32_t>(templates.size()));
    Put32(out, static_cast<uint32_t>(version));
    std::vector<size_t> offsets;
    for (const TemplateDraft& t : templates) {
        const size_t start = out.size();
        PutTemplateFields(out, t, false);
        if (version == 2) out.resize(start + 42, 0);
        // Remembers where this record's three offsets lie; their values are unknown until all
        // records are written, so zeros hold the place.
        offsets.push_back(out.size());
        out.resize(out.size() + 12, 0);
        out.resize(start + stride, 0);
    }
    // The second pass appends the variable data and patches each offset just before its data is
    // added, while out.size() is still the data's start. With three version 3 templates the first
    // name lands at 8 + 3 * 30 = 98, and the model after "smp_post" at 107.
    for (size_t i = 0; i < templates.size(); ++i) {
        PatchU32(out, offsets[i], static_cast<uint32_t>(out.size()));
        PutString(out, templates[i].name);
        PatchU32(out, offsets[i] + 4, static_cast<uint32_t>(out.size()));
        PutString(out, templates[i].model);
        PatchU32(out, offsets[i] + 8, static_cast<uint32_t>(out.size()));
        const std::vector<uint8_t> mask = MaskOf(templates[i]);
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

// Version 1 is again one inline run, and it stores neither the id nor the slot names. Versions 2
// and 3 write fixed records first and patch in the string offsets afterwards.
std::vector<uint8_t> BuildPlacements(int32_t version, const std::vector<PlacementDraft>& placements) {
    std::vector<uint8_t> out;
    if (version == 1) {
        PutMark(out, "ver1.0");
        Put32(out, static_cast<uint32_t>(placements.size()));
        for (const PlacementDraft& p : placements) {
            PutString(out, p.templateName);
            // Version 1 holds the first value as decimal text, whereas the later versions store it
            // as a 32-bit number.
            PutString(out, std::to_string(p.values[0]));
            out.push_back(p.cellX);
            out.push_back(p.cellY);
            Put32(out, p.period);
            out.push_back(static_cast<uint8_t>(p.direction));
            PutFloat(out, p.height);
            out.push_back(0);
        }
        return out;
    }
    Put32(out, static_cast<uint32_t>(placements.size()));
    Put32(out, static_cast<uint32_t>(version));
    std::vector<size_t> starts;
    for (const PlacementDraft& p : placements) {
        starts.push_back(out.size());
        Put32(out, static_cast<uint32_t>(p.id));
        // A version 2 record is 23 bytes: 19 bytes of fields, then the template name's offset. It
        // keeps only the first of the values and no slot names.
        if (version == 2) {
            Put32(out, static_cast<uint32_t>(p.values[0]));
            out.push_back(p.cellX);
            out.push_back(p.cellY);
            out.push_back(static_cast<uint8_t>(p.direction));
            PutFloat(out, p.height);
            Put32(out, p.period);
            Put32(out, 0);
            continue;
        }
        Put32(out, p.slotCount);
        for (int32_t v : p.values) Put32(out, static_cast<uint32_t>(v));
        // Placeholders for the ten slot name offsets. They start at 48, after the id, the slot
        // count and ten values (4 + 4 + 40), which is where the second pass patches them.
        for (int k = 0; k < 10; ++k) Put32(out, 0);
        Put32(out, p.period);
        out.push_back(p.cellX);
        out.push_back(p.cellY);
        out.push_back(static_cast<uint8_t>(p.direction));
        PutFloat(out, p.height);
        Put32(out, 0);
    }
    for (size_t i = 0; i < placements.size(); ++i) {
        const PlacementDraft& p = placements[i];
        // The template name's offset is the last field of the record: at 19 in version 2, and in
        // version 3 at 99, after the slot offsets (48 to 87), the period, the two cell bytes, the
        // direction and the height. Any change to the fields above must move these numbers too.
        PatchU32(out, starts[i] + (version == 2 ? 19 : 99), static_cast<uint32_t>(out.size()));
        PutString(out, p.templateName);
        if (version == 2) continue;
        // All ten names are written whatever the slot count says, so every offset points at a
        // string; an unused empty name costs one zero byte.
        for (size_t k = 0; k < 10; ++k) {
            PatchU32(out, starts[i] + 48 + 4 * k, static_cast<uint32_t>(out.size()));
            PutString(out, p.names[k]);
        }
    }
    return out;
}

// Groups follow one another without offsets, so a reader must know the version to find the next
// item: scale is present from version 2 and flags from version 3.
std::vector<uint8_t> BuildFreeDisp(int32_t version, bool textMark, const std::vector<FreeDispGroupDraft>& groups) {
    std::vector<uint8_t> out;
    if (textMark) {
        // The text mark tells only versions 1 and 2 apart, so version 3 belongs with the numeric
        // form.
        PutMark(out, version == 1 ? "MOFver1.0" : "MOFver2.0");
    } else {
        Put32(out, static_cast<uint32_t>(version));
    }
    Put32(out, static_cast<uint32_t>(groups.size()));
    for (const FreeDispGroupDraft& g : groups) {
        PutString(out, g.model);
        Put32(out, static_cast<uint32_t>(g.items.size()));
        for (const FreeDispItemDraft& item : g.items) {
            for (float f : item.position) PutFloat(out, f);
            for (float f : item.rotation) PutFloat(out, f);
            if (version >= 2) {
                for (float f : item.scale) PutFloat(out, f);
            }
            if (version >= 3) Put32(out, item.flags);
        }
    }
    return out;
}

}  // namespace tools

namespace tools {

namespace {

constexpr ArchiveId kFieldGroundArchive = 102;
constexpr ArchiveId kPlacementArchive = 103;
constexpr ArchiveId kTemplateArchive = 104;
constexpr ArchiveId kFreeDispArchive = 105;
constexpr ArchiveId kNodeArchive = 108;
constexpr ArchiveId kSwapTextureArchive = 26;
// The wall fills rows 8 to 55 of column 32. The ground past both ends stays open, and the route
// nodes at rows 4 and 60 depend on that.
constexpr int32_t kWallColumn = 32;
constexpr int32_t kWallTop = 8;
constexpr int32_t kWallBottom = 55;
constexpr int32_t kGateX = kSampleGateX;
constexpr int32_t kGateY = kSampleGateY;
// The ford's river runs north to south between these columns; the stepping
// stones cross it between the two rows.
constexpr int32_t kRiverWest = 40;
constexpr int32_t kRiverEast = 42;
constexpr int32_t kStonesTop = 38;
constexpr int32_t kStonesBottom = 42;

// Splits columns 40 to 42 with IsFordStone, with no overlap and no gap: (41, 37) is river, (41,
// 38) is stone.
bool IsFordRiver(int32_t x, int32_t y) {
    return x >= kRiverWest && x <= kRiverEast && (y < kStonesTop || y > kStonesBottom);
}
bool IsFordStone(int32_t x, int32_t y) {
    return x >= kRiverWest && x <= kRiverEast && y >= kStonesTop && y <= kStonesBottom;
}

// Pads the id with zeros to eight digits, so 42 with "map" gives "00000042.map".
std::string FileName(int32_t mapId, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%08d.%s", mapId, extension);
    return name;
}

// Footprint masks: version 1 stores the blocked cells, versions 2 and 3 the
// free ones.
std::vector<TemplateDraft> BaseTemplates() {
    TemplateDraft crate{.name = "smp_crate", .model = "SMP_CRATE", .width = 2, .depth = 2};
    // Bits 0 to 3 cover the four cells of the 2 x 2 footprint. They mean blocked because base.otl
    // is written as version 1; in a version 2 or 3 file the same byte would mark them free.
    crate.maskBytes = {0x0F};
    return {crate};
}

std::vector<TemplateDraft> MapTemplates() {
    TemplateDraft post{.name = "smp_post", .model = "SMP_POST", .offsetX = 20, .offsetZ = -10};
    TemplateDraft lamp{.name = "smp_lamp", .model = "SMP_LAMP", .flags = 0x100};
    TemplateDraft sign{.name = "smp_sign", .model = "SMP_SIGN", .width = 3, .depth = 1, .originX = 1, .flags = 0x80};
    sign.maskBytes = {0x05};  // the two end cells stay walkable, the post between them blocks
    return {post, lamp, sign};
}

// The crate's template comes from base.otl and the other three from the map's own template file,
// so this list needs both.
std::vector<PlacementDraft> MapPlacements() {
    PlacementDraft crate{.id = 1, .templateName = "smp_crate", .cellX = 46, .cellY = 46};
    PlacementDraft post{.id = 2, .templateName = "smp_post", .cellX = 54, .cellY = 46, .direction = 2};
    PlacementDraft lamp{.id = 3, .templateName = "smp_lamp", .slotCount = 2, .period = 1000, .cellX = 48,
                       .cellY = 54, .height = 10.0f};
    lamp.values = {1, 1};
    // The two names fill the two slots counted in slotCount and must match the swap texture
    // records added in AddSampleFieldRecords.
    lamp.names[0] = "SMP_LAMP_ON.PTA";
    lamp.names[1] = "SMP_LAMP_OFF.PTA";
    PlacementDraft sign{.id = 4, .templateName = "smp_sign", .cellX = 52, .cellY = 56, .direction = 4};
    sign.values = {1};
    return {crate, post, lamp, sign};
}

// Sets three trees in a row at x = -1500, -1100 and -700, with x scales of 1.0, 1.25 and 1.5. The
// last alone has flags 2, so differing scales and flags show up in the versions that store them.
FreeDispGroupDraft Trees(float z) {
    FreeDispGroupDraft trees{.model = "SMP_TREE"};
    for (int i = 0; i < 3; ++i) {
        FreeDispItemDraft item;
        item.position = {-1500.0f + 400.0f * static_cast<float>(i), 0.0f, z};
        item.scale = {1.0f + 0.25f * static_cast<float>(i), 1.0f, 1.0f};
        item.flags = i == 2 ? 2u : 0u;
        trees.items.push_back(item);
    }
    return trees;
}

void AddBytes(ArchiveWriter& writer, const std::string& name, const std::vector<uint8_t>& bytes) {
    writer.Add(name, std::span<const uint8_t>(bytes));
}

// A sample model: a box of the size on the ground, one colour, with a
// collision box around it; drawn through the sample characters' context.
struct SampleModel {
    // The stem of both record names: ".TXT" is added for the description and ".MRB" for the
    // geometry. Templates and tree groups refer to a model by this stem.
    const char* name;
    std::array<float, 3> size;
    CharaDescColour colour;
};

constexpr SampleModel kSampleModels[] = {
    {"SMP_CRATE", {160, 80, 160}, {0.6f, 0.4f, 0.2f, 1.0f}},
    {"SMP_POST", {30, 220, 30}, {0.5f, 0.5f, 0.55f, 1.0f}},
    {"SMP_LAMP", {40, 260, 40}, {0.9f, 0.85f, 0.3f, 1.0f}},
    {"SMP_SIGN", {280, 120, 20}, {0.3f, 0.5f, 0.8f, 1.0f}},
    {"SMP_TREE", {120, 400, 120}, {0.2f, 0.6f, 0.25f, 1.0f}},
};

std::vector<uint8_t> SampleModelGeometry(const SampleModel& m) {
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::SkeletonChunk({MrbBuilder::Bone{"root"}}));
    MrbBuilder::Mesh mesh;
    mesh.name = "body";
    mesh.boneNames = {"root"};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Half sizes centre the box on the origin in x and z while its base stays at y = 0. The crate
    // runs from (-80, 0, -80) to (80, 80, 80), and its collision box is centred at height 40.
    const float hx = m.size[0] / 2, hz = m.size[2] / 2;
    MrbBuilder::AddBox(mesh, {-hx, 0, -hz}, {hx, m.size[1], hz}, 0);
    b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    MrbBuilder::Box box;
    box.centre = {0, m.size[1] / 2, 0};
    box.size = m.size;
    b.chunks.push_back(MrbBuilder::BoxChunk({box}));
    return b.Build();
}

std::vector<uint8_t> SampleModelDescription(const SampleModel& m) {
    CharaDescRecord record;
    record.contextKind = 3;  // the sample characters' unlit context
    record.model = std::string(m.name) + ".MRB";
    CharaDescEntry entry;
    // Must equal the mesh name set in SampleModelGeometry, as the entry refers to the mesh by
    // name.
    entry.mesh = "body";
    entry.diffuse = m.colour;
    entry.ambient = m.colour;
    record.entries.push_back(entry);
    return WriteCharaDescRecord(record);
}

// A 4 x 4 swap texture of one colour (A8R8G8B8 atlas of one part).
std::vector<uint8_t> SwapTexture(uint32_t argb) {
    AtlasPart part{0, 0, 4, 4, {}};
    // Sixteen texels of four bytes fill the 4 x 4 part exactly; a change of size needs a matching
    // count.
    for (int i = 0; i < 16; ++i) Put32(part.data, argb);
    return EncodeAtlas(2, 4, 4, {part});
}

// A minimap picture of the sample map side: one ARGB texel per ground cell
// (4 bytes, little-endian), row by row, coloured by the cell.
template <typename CellColour>
std::vector<uint8_t> MiniMapTexels(CellColour colour) {
    // Walks the cells in the same order as SampleSideGrid, so texel y * side + x shows the ground
    // cell of that index. The colour 0xFF6A625A is stored as 5A 62 6A FF.
    std::vector<uint8_t> texels;
    texels.reserve(static_cast<size_t>(kSampleMapSide) * kSampleMapSide * 4);
    for (int32_t y = 0; y < kSampleMapSide; ++y) {
        for (int32_t x = 0; x < kSampleMapSide; ++x) {
            const uint32_t argb = colour(x, y);
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));
        }
    }
    return texels;
}

// A ground grid of the sample map side, each cell drafted by its place.
template <typename CellDraft>
std::vector<uint8_t> SampleSideGrid(CellDraft draft) {
    // The cells carry no coordinates in the file; their position in this list is their place on
    // the map, so y must stay the outer loop.
    std::vector<GroundCellDraft> cells;
    for (int32_t y = 0; y < kSampleMapSide; ++y) {
        for (int32_t x = 0; x < kSampleMapSide; ++x) cells.push_back(draft(x, y));
    }
    return BuildGroundGrid(kSampleMapSide, kSampleMapSide, cells);
}

}  // namespace

std::vector<uint8_t> SampleGroundGrid() {
    return SampleSideGrid([](int32_t x, int32_t y) {
        GroundCellDraft cell;
        // A round hill centred on (16, 16): 20 high at the top and, ten cells away, 20 * exp(-0.5)
        // = 12.1, cut to 12.
        const double d2 = (x - 16.0) * (x - 16.0) + (y - 16.0) * (y - 16.0);
        cell.height = static_cast<int16_t>(20.0 * std::exp(-d2 / 200.0));
        cell.flags = 0x2;
        // Comes after the hill so that the wall replaces both its height and the flags of open
        // ground.
        if (x == kWallColumn && y >= kWallTop && y <= kWallBottom) {
            cell.flags = 0;
            cell.height = 40;
        }
        // Adds only the event id; the gate cell keeps the height and flags it already has.
        if (x == kGateX && y == kGateY) cell.eventId = kSampleGateId;
        return cell;
    });
}

std::vector<uint8_t> SampleMiniMapTexels() {
    return MiniMapTexels([](int32_t x, int32_t y) {
        const double d2 = (x - 16.0) * (x - 16.0) + (y - 16.0) * (y - 16.0);
        const auto light = static_cast<uint32_t>(60.0 * std::exp(-d2 / 200.0));
        // The light is at most 60, so no channel carries into the next: the hilltop comes to
        // 0xFF78B64E. The pattern's subtraction of 8 cannot borrow either, since the lowest
        // channel starts at 0x30.
        uint32_t argb = 0xFF000000 | ((0x3C + light) << 16) | ((0x7A + light) << 8) | (0x30 + light / 2);
        if ((x + y) % 9 == 0) argb -= 0x00080808;  // a faint grass pattern
        // From here on each matching line replaces the colour outright, so the later one wins. The
        // path is drawn last but stops short of the gate's 3 x 3 square.
        if (x == kWallColumn && y >= kWallTop && y <= kWallBottom) argb = 0xFF6A625A;
        if (std::abs(x - kGateX) <= 1 && std::abs(y - kGateY) <= 1) argb = 0xFFE0C060;
        if (y == kGateY && x > 36 && x < kGateX - 1) argb = 0xFFB09870;  // the path to the gate
        return argb;
    });
}

// Nodes 1 and 4 share row 32 but have no link, because the wall stands between them. A route goes
// round it through 2 and 3 or through 5 and 6, 80 cells either way. Each link is listed at both of
// its ends.
std::vector<RouteNodeDraft> SampleRouteNodes() {
    return {{1, 20, 32, {2, 5}}, {2, 20, 4, {1, 3}},  {3, 44, 4, {2, 4}},  {4, 44, 32, {3, 6, 7}},
            {5, 20, 60, {1, 6}}, {6, 44, 60, {5, 4}}, {7, 50, 50, {4, 8}}, {8, kGateX, kGateY, {7}}};
}

std::vector<uint8_t> FordGroundGrid() {
    return SampleSideGrid([](int32_t x, int32_t y) {
        GroundCellDraft cell;
        // The ford sets no heights. River cells get flags 0, like the sample map's wall, while the
        // stones keep the 0x2 of the ordinary ground.
        cell.flags = IsFordRiver(x, y) ? 0u : 0x2u;
        if (x == kFordGateX && y == kFordGateY) cell.eventId = kFordGateId;
        return cell;
    });
}

std::vector<uint8_t> FordMiniMapTexels() {
    return MiniMapTexels([](int32_t x, int32_t y) {
        uint32_t argb = (x + 2 * y) % 11 == 0 ? 0xFF4C7C3A : 0xFF568A40;  // the riverside's grass
        // The middle column is 41, so the sand falls on columns 38 and 44.
        if (std::abs(x - (kRiverWest + kRiverEast) / 2) == 3) argb = 0xFFC8B888;  // the banks' sand
        if (IsFordRiver(x, y)) argb = (x + y) % 5 == 0 ? 0xFF5890D0 : 0xFF3A6EB8;
        // The chequer of stone and water is only in the picture; in the ground grid all these
        // cells have the same flags.
        if (IsFordStone(x, y)) argb = (x + y) % 2 == 0 ? 0xFF9A9A92 : 0xFF3A6EB8;
        if (y == kFordGateY && x > kFordGateX + 1 && x < 24) argb = 0xFFB09870;  // the path from the gate
        if (std::abs(x - kFordGateX) <= 1 && std::abs(y - kFordGateY) <= 1) argb = 0xFFE0C060;
        return argb;
    });
}

// Nodes 6 and 7 face each other across the river on row 40, so their link runs over the stones
// (rows 38 to 42). Links are listed at both ends here too.
std::vector<RouteNodeDraft> FordRouteNodes() {
    return {{1, kFordArrivalX, kFordGateY, {2, 9}}, {2, 20, 50, {1, 3, 4, 6}}, {3, 20, 20, {2, 5}},
            {4, 12, 40, {2}},  {5, 30, 30, {3, 6}},  {6, 38, 40, {2, 5, 7}},  {7, 44, 40, {6, 8}},
            {8, 52, 20, {7}},  {9, kFordGateX, kFordGateY, {1}}};
}

// Adds the records of one archive per call; an id that matches no branch adds nothing. Between
// them, the sample map and its two variants exercise versions 1, 2 and 3 of the template,
// placement and free display formats.
void AddSampleFieldRecords(ArchiveId id, ArchiveWriter& writer) {
    const int32_t variant1 = kSampleMapId + 1, variant2 = kSampleMapId + 2;
    if (id == kCharaDescArchive) {
        for (const SampleModel& m : kSampleModels) AddBytes(writer, std::string(m.name) + ".TXT", SampleModelDescription(m));
    } else if (id == kCharaGeometryArchive) {
        for (const SampleModel& m : kSampleModels) AddBytes(writer, std::string(m.name) + ".MRB", SampleModelGeometry(m));
    } else if (id == kSwapTextureArchive) {
        AddBytes(writer, "SMP_LAMP_ON.PTA", SwapTexture(0xFFFFF080u));
        AddBytes(writer, "SMP_LAMP_OFF.PTA", SwapTexture(0xFF404040u));
    } else if (id == kFieldGroundArchive) {
        AddBytes(writer, FileName(kSampleMapId, "map"), SampleGroundGrid());
        AddBytes(writer, FileName(kFordMapId, "map"), FordGroundGrid());
    } else if (id == kNodeArchive) {
        AddBytes(writer, FileName(kSampleMapId, "node"), BuildRouteNodes(SampleRouteNodes()));
        AddBytes(writer, FileName(kFordMapId, "node"), BuildRouteNodes(FordRouteNodes()));
    } else if (id == kTemplateArchive) {
        AddBytes(writer, "base.otl", BuildTemplates(1, BaseTemplates()));
        AddBytes(writer, FileName(kSampleMapId, "otl"), BuildTemplates(3, MapTemplates()));
        // Reuses the crate's model under another template name, so no further model records are
        // needed.
        TemplateDraft bench{.name = "smp_bench", .model = "SMP_CRATE", .width = 2, .depth = 1, .angle = 0.5f};
        AddBytes(writer, FileName(variant1, "otl"), BuildTemplates(2, {bench}));
    } else if (id == kPlacementArchive) {
        AddBytes(writer, FileName(kSampleMapId, "mod"), BuildPlacements(3, MapPlacements()));
        PlacementDraft bench{.id = 10, .templateName = "smp_bench", .cellX = 50, .cellY = 44, .direction = 6};
        AddBytes(writer, FileName(variant1, "mod"), BuildPlacements(2, {bench}));
        // No id is set because version 1 does not store one. This variant gets no template file of
        // its own here; "smp_crate" is defined in base.otl.
        PlacementDraft crate{.templateName = "smp_crate", .cellX = 45, .cellY = 50, .direction = 0};
        AddBytes(writer, FileName(variant2, "mod"), BuildPlacements(1, {crate}));
    } else if (id == kFreeDispArchive) {
        AddBytes(writer, FileName(kSampleMapId, "mof"), BuildFreeDisp(3, false, {Trees(1500.0f)}));
        AddBytes(writer, FileName(variant1, "mof"), BuildFreeDisp(2, true, {Trees(-1500.0f)}));
        // Version 1 drops scale and flags, so these three trees differ in position alone.
        AddBytes(writer, FileName(variant2, "mof"), BuildFreeDisp(1, true, {Trees(0.0f)}));
    }
}

}  // namespace tools
