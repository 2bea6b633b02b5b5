/*
 * Builds the sample characters' descriptions, geometry, shader, render contexts and motions, and
 * adds them to the archive being written. A description starts as a CharaDescRecord, the player's
 * being derived from the plain one, and WriteCharaDescRecord turns it into bytes through a
 * version-dependent Layout and a Writer. AddSampleCharaRecords is the entry point that picks the
 * files by archive id. The pieces refer to each other by name: mesh names in the descriptions must
 * match the geometry, and context and geometry names must match the files added here.
 */
#include "tools/chara_samples.h"

#include <cstring>
#include <map>
#include <string_view>

#include "tools/field_chara_samples.h"
#include "tools/model_samples.h"
#include "tools/mrb_builder.h"

namespace tools {

namespace {

// Byte positions that differ between record versions. header and entry are sizes; plugs, extra and
// colours count from the start of an entry. An extra of 0 means the version has no such names.
struct Layout {
    size_t header;
    size_t entry;
    size_t nameWidth;
    size_t plugs;
    size_t extra;
    size_t colours;
};

// The offsets follow from the name width. An entry opens with mesh, context and four textures, six
// names in all, so plugs start at 6 x 4 = 24 in version 3 and 6 x 2 = 12 in version 2. Four plugs
// later come the colours, at 40 and 20; version 4 puts its four extra names at 40 first, which
// moves the colours to 56.
Layout LayoutOf(uint32_t version) {
    if (version == 3) return {18, kCharaDescEntrySizeV3, 4, 24, 0, 40};
    if (version == 2) return {14, kCharaDescEntrySizeV2, 2, 12, 0, 20};
    return {18, kCharaDescEntrySizeV4, 4, 24, 40, 56};
}

// A little-endian buffer with a zeroed fixed part in front and a pool of names growing behind it.
// The setters do not check bounds, so their offsets must lie inside the fixed part.
class Writer {
public:
    explicit Writer(size_t fixed) : bytes_(fixed, 0) {}
    void U32(size_t o, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) bytes_[o + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void U16(size_t o, uint32_t v) {
        bytes_[o] = static_cast<uint8_t>(v);
        bytes_[o + 1] = static_cast<uint8_t>(v >> 8);
    }
    void F32(size_t o, float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        U32(o, bits);
    }
    void U8(size_t o, uint8_t v) { bytes_[o] = v; }
    // The offset of the text from the record's start; each text stored once.
    uint32_t Name(const std::string& text) {
        // The map remembers where each text begins, so a repeated name, the empty one included,
        // yields the same offset. A new text goes to the end with a closing zero byte.
        auto it = names_.find(text);
        if (it == names_.end()) {
            it = names_.emplace(text, bytes_.size()).first;
            bytes_.insert(bytes_.end(), text.begin(), text.end());
            bytes_.push_back(0);
        }
        return static_cast<uint32_t>(it->second);
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    std::map<std::string, size_t> names_;
};

void WriteColour(Writer& w, size_t o, const CharaDescColour& c) {
    w.F32(o, c.r);
    w.F32(o + 4, c.g);
    w.F32(o + 8, c.b);
    w.F32(o + 12, c.a);
}

}  // namespace

// Fills the fixed part by offset while the names collect behind it. Name may enlarge the buffer in
// the middle of an entry, which is harmless because every write goes by index and not by pointer.
std::vector<uint8_t> WriteCharaDescRecord(const CharaDescRecord& record) {
    // A version other than 2 or 3 is written as 4.
    const uint32_t version = record.version == 2 || record.version == 3 ? record.version : 4;
    const Layout l = LayoutOf(version);
    Writer w(l.header + record.entries.size() * l.entry);
    const bool wide = l.nameWidth == 4;
    // Version 2 keeps just the low 16 bits of an offset, so such a record has to stay below 64
    // KiB, names included.
    const auto offset = [&](size_t o, uint32_t v) { wide ? w.U32(o, v) : w.U16(o, v); };
    const auto count = static_cast<uint32_t>(record.entries.size());
    w.U32(0, version);
    w.U32(4, record.contextKind);
    offset(8, w.Name(record.model));
    // The narrow header has a two-byte model offset, which pulls the count to 10 and the effect
    // number to 12; the wide one has them at 12 and 16.
    wide ? w.U32(12, count) : w.U16(10, count);
    w.U16(wide ? 16 : 12, record.effectNumber);
    for (size_t i = 0; i < record.entries.size(); ++i) {
        const CharaDescEntry& e = record.entries[i];
        const size_t base = l.header + i * l.entry;
        const size_t n = l.nameWidth;
        offset(base, w.Name(e.mesh));
        offset(base + n, w.Name(e.context));
        for (size_t k = 0; k < 4; ++k) {
            offset(base + 2 * n + k * n, w.Name(e.textures[k]));
            offset(base + l.plugs + k * n, w.Name(e.plugs[k]));
            if (l.extra != 0) offset(base + l.extra + k * n, w.Name(e.extraTextureTypes[k]));
        }
        // Four colours of 16 bytes fill 64 bytes, then come the power and one visibility byte. The
        // entry size must therefore reach at least 69 bytes past the start of the colours.
        WriteColour(w, base + l.colours, e.diffuse);
        WriteColour(w, base + l.colours + 16, e.ambient);
        WriteColour(w, base + l.colours + 32, e.specular);
        WriteColour(w, base + l.colours + 48, e.emissive);
        w.F32(base + l.colours + 64, e.power);
        w.U8(base + l.colours + 68, e.visible ? 1 : 0);
    }
    return w.Take();
}

std::string SampleBlendToonShader() {
    // Address register a0.x is reloaded before each m4x3, which reads three constants in a row:
    // bone 2 gives index 6 and rows c54 to c56. Only two weights come from the vertex; the third
    // is c0.z minus both, so with c0.z at 1, weights 0.5 and 0.3 leave 0.2. The same c0.z becomes
    // the position's w.
    return "vs.1.1\r\n"
           "mul r1, v2.zyxw, c0.wwww\r\n"  // palette indexes x 3: three rows a bone
           "mov a0.x, r1.x\r\n"
           "m4x3 r2.xyz, v0, c[a0.x + 48]\r\n"
           "mul r2.xyz, r2.xyz, v1.xxx\r\n"
           "mov a0.x, r1.y\r\n"
           "m4x3 r3.xyz, v0, c[a0.x + 48]\r\n"
           "mad r2.xyz, r3.xyz, v1.yyy, r2.xyz\r\n"
           "add r4.x, c0.z, -v1.x\r\n"
           "add r4.x, r4.x, -v1.y\r\n"
           "mov a0.x, r1.z\r\n"
           "m4x3 r3.xyz, v0, c[a0.x + 48]\r\n"
           "mad r0.xyz, r3.xyz, r4.xxx, r2.xyz\r\n"
           "mov r0.w, c0.z\r\n"
           "m4x4 oPos, r0, c8\r\n"
           "mov oD0, c15\r\n"
           "mov oT0.xy, v7\r\n";
}

// Unlit and two-sided: the figure shows its material's colour from either side.
std::string SampleBlendToonContext() {
    // The 1001 is kBlendToonShaderId written out; here and in the emblem context it must change
    // together with that constant.
    return "[Pass0]\r\nVSEnable = 1\r\nVertexShader = 1001\r\nRS_Lighting = 0\r\nRS_CullMode = NONE\r\n"
           "TSS0_ColorOp = SELECTARG1\r\nTSS0_ColorArg1 = DIFFUSE\r\n"
           "TSS0_AlphaOp = SELECTARG1\r\nTSS0_AlphaArg1 = DIFFUSE\r\n";
}

std::string SampleEmblemToonContext() {
    // Colour is texture times diffuse, but alpha comes from the diffuse alone, so the texture's
    // own alpha has no effect.
    return "[Pass0]\r\nVSEnable = 1\r\nVertexShader = 1001\r\nRS_Lighting = 0\r\nRS_CullMode = NONE\r\n"
           "TSS0_ColorOp = MODULATE\r\nTSS0_ColorArg1 = TEXTURE\r\nTSS0_ColorArg2 = DIFFUSE\r\n"
           "TSS0_AlphaOp = SELECTARG1\r\nTSS0_AlphaArg1 = DIFFUSE\r\n";
}

namespace {

// Adds two thin boxes, 20 wide, 24 high and 2 deep, as one mesh named "emblem", the name
// SamplePlayerDescRecord looks for. Inserting at index 2 requires the skinned figure to have at
// least two chunks already.
MrbBuilder SamplePlayerFigure() {
    MrbBuilder b = MrbBuilder::SkinnedFigure();
    MrbBuilder::Mesh badge;
    badge.name = "emblem";
    badge.boneNames = {"root"};
    badge.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MrbBuilder::AddBox(badge, {-10, 98, -13}, {10, 122, -11}, 0);  // on the chest
    MrbBuilder::AddBox(badge, {-10, 98, 11}, {10, 122, 13}, 0);    // on the back
    // Beside the body's mesh, before the motion and the boxes.
    b.chunks.insert(b.chunks.begin() + 2, MrbBuilder::MeshChunk(badge));
    return b;
}

}  // namespace

// The body stays entry 0 and the badge follows it. AddSampleCharaRecords relies on this order when
// it recolours the body.
CharaDescRecord SamplePlayerDescRecord() {
    CharaDescRecord record = SampleCharaDescRecord();
    record.model = kSamplePlayerGeometry;
    CharaDescEntry badge;
    badge.mesh = "emblem";
    badge.context = kSampleEmblemContext;
    badge.extraTextureTypes[0] = "RingEmblem";
    // The body's colours: outside a ring the badge is not told apart.
    badge.diffuse = record.entries[0].diffuse;
    badge.ambient = record.entries[0].ambient;
    record.entries.push_back(badge);
    return record;
}

CharaDescRecord SampleCharaDescRecord() {
    CharaDescRecord record;
    record.contextKind = 3;  // the toon contexts: "BLEND_TOON.CT" for the skinned body
    record.model = kSampleCharaGeometry;
    CharaDescEntry entry;
    entry.mesh = "body";
    entry.diffuse = {0.9f, 0.8f, 0.7f, 1.0f};
    entry.ambient = {0.5f, 0.5f, 0.5f, 1.0f};
    record.entries.push_back(entry);
    return record;
}

const std::vector<std::string>& SampleCharaMotionNames() {
    // "113" must keep its spelling, since AddSampleCharaRecords compares against it to choose the
    // sitting motion.
    static const std::vector<std::string> names = {"111", "121", "113", "135", "137"};
    return names;
}

void AddSampleCharaRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kCharaTableArchive = 1;
    if (id == kCharaTableArchive) {
        // The detail distances, a sub-action chain (a missing run falls back
        // to the walk, then to standing) and one DEM alternative.
        writer.Add("lod.csv", std::string_view("level,distance\n1,3000\n2,8000\n"));
        // 131 is not among SampleCharaMotionNames, while 121 and 111 are, so the chain ends on
        // motions that every sample body has.
        writer.Add("sub_act_tbl.csv", std::string_view("# fragment,replacement\n131,121\n121,111\n"));
        writer.Add("dem_act_tbl.csv", std::string_view("131,121,111\n"));
    } else if (id == kCharaDescArchive) {
        const std::vector<uint8_t> desc = WriteCharaDescRecord(SampleCharaDescRecord());
        writer.Add("2018_00_00_00.TXT", std::span<const uint8_t>(desc));
        const std::vector<uint8_t> player = WriteCharaDescRecord(SamplePlayerDescRecord());
        // One set of bytes serves types 0 to 7, from "00_00_00_00.TXT" to "07_00_00_00.TXT". The
        // fixed leading "0" suits single digits only.
        for (int type = 0; type < 8; ++type)
            writer.Add("0" + std::to_string(type) + "_00_00_00.TXT", std::span<const uint8_t>(player));
        // A DEM's second form (male and female figures): the same figure in steel blue.
        CharaDescRecord machine = SamplePlayerDescRecord();
        // Changes the body's diffuse alone; its ambient stays as in the player's record.
        machine.entries[0].diffuse = {0.45f, 0.55f, 0.75f, 1.0f};
        const std::vector<uint8_t> form = WriteCharaDescRecord(machine);
        writer.Add("06_30_03_01.TXT", std::span<const uint8_t>(form));
        writer.Add("07_30_06_01.TXT", std::span<const uint8_t>(form));
    } else if (id == kCharaGeometryArchive) {
        const std::vector<uint8_t> model = MrbBuilder::SkinnedFigure().Build();
        writer.Add(kSampleCharaGeometry, std::span<const uint8_t>(model), true);
        const std::vector<uint8_t> player = SamplePlayerFigure().Build();
        writer.Add(kSamplePlayerGeometry, std::span<const uint8_t>(player), true);
    } else if (id == kCharaContextArchive) {
        writer.Add("BLEND_TOON.CT", SampleBlendToonContext());
        writer.Add(kSampleEmblemContext, SampleEmblemToonContext());
    } else if (id == kCharaShaderArchive) {
        writer.Add("blend_toon.vsh", SampleBlendToonShader());
    } else if (id == kCharaMotionArchive) {
        const std::vector<uint8_t> motion = MotionOnlyMrb(MrbBuilder::SkinnedFigure());
        const std::vector<uint8_t> sit = SampleSitMotionMrb();  // "113": sitting
        // Eleven prefixes times five motion names give 55 files, such as "06_30_113.MRB". A new
        // body needs its prefix here as well as its description above.
        std::vector<std::string> prefixes = {"2018_00_"};
        for (int type = 0; type < 8; ++type) prefixes.push_back("0" + std::to_string(type) + "_00_");
        prefixes.push_back("06_30_");  // the DEM's second form
        prefixes.push_back("07_30_");
        for (const std::string& prefix : prefixes)
            for (const std::string& name : SampleCharaMotionNames())
                writer.Add(prefix + name + ".MRB", std::span<const uint8_t>(name == "113" ? sit : motion));
    }
}

}  // namespace tools
