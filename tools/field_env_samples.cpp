/*
 * Produces the sample environment of the fields: sky, fog, weather, ambient sound, terrain,
 * minimaps and a camera path. The builders turn plain structs into the byte layouts of the ESE,
 * WCD and EEF files, and small helpers make pictures and flat meshes. AddFieldSampleRecords puts
 * the results into whichever archive is asked for, while WriteFieldSampleModels writes the loose
 * terrain, dome and cloud files below a root folder. The pieces refer to each other by name, such
 * as a dome, a weather file, a texture or a mesh, so a renamed item has to be renamed wherever it
 * is mentioned.
 */
#include "tools/field_env_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/os/file_system.h"
#include "tools/chara_samples.h"
#include "tools/field_samples.h"
#include "tools/le_bytes.h"
#include "tools/movie/screen_model.h"
#include "tools/mrb_builder.h"
#include "tools/texture_samples.h"

namespace tools {
namespace {

constexpr ArchiveId kTables = 1;
constexpr ArchiveId kMinimaps = 3;
constexpr ArchiveId kEnvironments = 107;
constexpr ArchiveId kTextures = 113;
constexpr ArchiveId kWeather = 110;
constexpr ArchiveId kEnvEffects = 106;
// Five names of 64 bytes, three speeds of 4 and one flag byte make 333 bytes; SkyRecord fills the
// rest of the 344 with zeros.
constexpr size_t kSkyNameBytes = 64;
constexpr size_t kSkyRecordBytes = 344;
constexpr float kTile = 1600.0f;  // the terrain is 4 x 4 tiles round the origin, as wide as the grid
constexpr int kTiles = 4;

using Vec3 = std::array<float, 3>;

void PutFixed(std::vector<uint8_t>& out, const std::string& text, size_t width) {
    // Writes exactly width bytes and keeps the last one zero, so at most width - 1 characters
    // survive and the name is always terminated. "bonfire" in a field of 16 becomes 7 letters and
    // 9 zeros; a longer name is cut without notice.
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() && i + 1 < width ? static_cast<uint8_t>(text[i]) : 0);
}

// Texels of an atlas part (B, G, R, A per texel) of one colour with a frame.
std::vector<uint8_t> FramedTexels(uint16_t w, uint16_t h, uint32_t fill, uint32_t frame) {
    std::vector<uint8_t> texels;
    for (uint16_t y = 0; y < h; ++y) {
        for (uint16_t x = 0; x < w; ++x) {
            // The frame is one texel wide. A picture only one or two texels across would consist
            // of frame alone.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const uint32_t argb = edge ? frame : fill;
            // Taking the lowest byte first turns an ARGB number into the order B, G, R, A:
            // 0xFF4E8A3C becomes 3C 8A 4E FF.
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));
        }
    }
    return texels;
}

std::vector<uint8_t> Picture(uint16_t w, uint16_t h, uint32_t fill, uint32_t frame) {
    // The atlas has a single part that covers the whole picture, so the part's size and the atlas
    // size must be the same.
    return EncodeAtlas(2, w, h, {AtlasPart{0, 0, w, h, FramedTexels(w, h, fill, frame)}});
}

// The first continent: sea around an island with two lobes (the meadow's
// and the ford's areas of the world map), a coast line and a river.
std::vector<uint8_t> ContinentPicture() {
    constexpr uint16_t kSide = 512;
    std::vector<uint8_t> texels;
    texels.reserve(static_cast<size_t>(kSide) * kSide * 4);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            // Distances are divided by the lobe's half axes, so a value below 1 lies inside the
            // ellipse. The first lobe is centred at (200, 270) and reaches 150 across and 120
            // down. Taking the smaller of the two values joins both lobes into one island.
            const double a = std::hypot((x - 200.0) / 150.0, (y - 270.0) / 120.0);
            const double b = std::hypot((x - 350.0) / 110.0, (y - 200.0) / 100.0);
            const double land = std::min(a, b);
            // The shift by 8 adds to the green byte only. The ripple adds at most 15 to 0x4E, so
            // nothing carries into red.
            uint32_t argb = 0xFF1E4E7A + (static_cast<uint32_t>((x * 7 + y * 3) % 16) << 8);
            // Land gets greener towards a lobe's centre, by at most 40. 0x8A + 40 is 178, which
            // still fits in the green byte.
            if (land < 1.0) argb = 0xFF4E8A3C + (static_cast<uint32_t>(40.0 * (1.0 - land)) << 8);
            // This must come after the land colour, because it repaints the outermost band of the
            // island.
            if (land >= 0.95 && land < 1.0) argb = 0xFFD8C890;  // the coast
            // The river is three texels high and follows a gentle slope: at x = 300 its middle is
            // y = 180 + 75 = 255. The land test stops it short of the coast band.
            if (land < 0.95 && std::abs(y - (180 + x / 4)) < 2 && x > 230 && x < 400) argb = 0xFF3070B0;
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));
        }
    }
    return EncodeAtlas(2, kSide, kSide, {AtlasPart{0, 0, kSide, kSide, std::move(texels)}});
}

// A round white flake: opaque in the middle, fading to clear at the rim.
std::vector<uint8_t> FlakePicture(uint16_t side) {
    std::vector<uint8_t> texels;
    // The centre falls between texels for an even side, 7.5 for 16, which keeps the flake
    // symmetrical.
    const float centre = (side - 1) / 2.0f, radius = side / 2.0f;
    for (uint16_t y = 0; y < side; ++y) {
        for (uint16_t x = 0; x < side; ++x) {
            const float d = std::hypot(x - centre, y - centre) / radius;
            // The factor 2 with the clamp keeps the inner half of the radius fully opaque. At
            // three quarters of the radius the alpha is 0.5, and the corners, where d is above 1,
            // come out as 0 and not negative.
            const float alpha = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            // The colour stays white even where the alpha is 0, so blending neighbouring texels at
            // the rim brings in no dark edge.
            texels.insert(texels.end(), {0xFF, 0xFF, 0xFF, static_cast<uint8_t>(alpha * 255.0f)});
        }
    }
    return EncodeAtlas(2, side, side, {AtlasPart{0, 0, side, side, std::move(texels)}});
}

std::vector<uint8_t> ModelWith(std::vector<MrbBuilder::Mesh> meshes) {
    // The model has one root bone and no motion or collision chunk, which is enough for scenery
    // that stands still.
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::SkeletonChunk({MrbBuilder::Bone{"root"}}));
    for (const MrbBuilder::Mesh& mesh : meshes) b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    return b.Build();
}

std::string TileName(int x, int z) {
    // One digit per axis keeps the names distinct as long as there are at most ten tiles a side;
    // with more, tile (1, 11) and tile (11, 1) would share a name. The terrain mesh and its
    // description both take their names from here.
    char name[16];
    std::snprintf(name, sizeof name, "ground_%d%d", x, z);
    return name;
}

// The terrain: 4 x 4 flat tiles of 1600 units in a checker of two greens.
std::vector<uint8_t> TerrainMrb() {
    std::vector<MrbBuilder::Mesh> tiles;
    // Centres the terrain on the origin: 4 tiles of 1600 start at -3200 and end at 3200.
    const float origin = -kTile * kTiles / 2;
    for (int x = 0; x < kTiles; ++x) {
        for (int z = 0; z < kTiles; ++z) {
            // Each tile is a mesh of its own because the description gives colours per mesh, which
            // is what makes the checker possible.
            MrbBuilder::Mesh tile;
            tile.name = TileName(x, z);
            const float x0 = origin + kTile * static_cast<float>(x), z0 = origin + kTile * static_cast<float>(z);
            MrbBuilder::AddQuad(tile, {{{x0, 0, z0}, {x0, 0, z0 + kTile}, {x0 + kTile, 0, z0 + kTile}, {x0 + kTile, 0, z0}}},
                                {0, 1, 0});
            tiles.push_back(std::move(tile));
        }
    }
    return ModelWith(tiles);
}

std::string TerrainDescription(const char* lightColour, const char* darkColour) {
    // Fixes the glow, so the terrains written by WriteFieldSampleModels differ in their two greens
    // only.
    return SampleTerrainDescription(lightColour, darkColour, "<0.06, 0.1, 0.04, 1>");
}

// The dome: a box round the world, seen from inside, its walls reaching
// below the ground so the horizon beyond the terrain is sky.
std::vector<uint8_t> DomeMrb() {
    // The walls run from 40000 below the ground to 60000 above it and stand 90000 from the origin
    // on each side.
    constexpr float r = 90000.0f, top = 60000.0f, bottom = -40000.0f;
    MrbBuilder::Mesh dome;
    dome.name = "sky";
    // The normals point inward, towards the viewer, so the wall at +r faces -z. All six faces go
    // into one mesh, and the descriptions of the dome need just the one section "sky".
    const std::array<std::pair<std::array<Vec3, 4>, Vec3>, 6> faces = {{
        {{{{-r, bottom, r}, {-r, top, r}, {r, top, r}, {r, bottom, r}}}, {0, 0, -1}},
        {{{{-r, bottom, -r}, {-r, top, -r}, {r, top, -r}, {r, bottom, -r}}}, {0, 0, 1}},
        {{{{r, bottom, -r}, {r, top, -r}, {r, top, r}, {r, bottom, r}}}, {-1, 0, 0}},
        {{{{-r, bottom, -r}, {-r, top, -r}, {-r, top, r}, {-r, bottom, r}}}, {1, 0, 0}},
        {{{{-r, top, -r}, {-r, top, r}, {r, top, r}, {r, top, -r}}}, {0, -1, 0}},
        // Closed underneath: a map that floats in the sky (a garden) sees
        // the sky below its edges too.
        {{{{r, bottom, -r}, {r, bottom, r}, {-r, bottom, r}, {-r, bottom, -r}}}, {0, 1, 0}},
    }};
    for (const auto& [corners, normal] : faces) MrbBuilder::AddQuad(dome, corners, normal);
    return ModelWith({dome});
}

// A cloud layer: two flat sheets high above the ground.
std::vector<uint8_t> CloudMrb(float height, float offset) {
    MrbBuilder::Mesh cloud;
    cloud.name = "cloud";
    // The offset moves the two sheets towards each other, so layers with different offsets don't
    // cover the same sky. Offset 0 starts them at -20000 and 8000, offset 6000 at -14000 and 2000.
    // Each sheet is 9000 by 12000 and its normal points down, as it is seen from below.
    for (const float x : {-20000.0f + offset, 8000.0f - offset}) {
        MrbBuilder::AddQuad(cloud, {{{x, height, -6000}, {x, height, 6000}, {x + 9000, height, 6000}, {x + 9000, height, -6000}}},
                            {0, -1, 0});
    }
    return ModelWith({cloud});
}

std::string PlainDescription(const std::string& geometry, const std::string& mesh, const char* colour,
                             const char* emissive) {
    // The section name must be the mesh's name in the geometry file, "sky" or "cloud" here. The
    // same colour serves as diffuse and ambient.
    return "[Model]\r\nModel = \"" + geometry + "\"\r\n[" + mesh + "]\r\nDiffuse = " + colour + "\r\nAmbient = " + colour +
           "\r\nEmissive = " + emissive + "\r\n";
}

std::string Table(std::initializer_list<const char*> rows) {
    std::string text;
    // The last row ends in CR LF as well.
    for (const char* row : rows) text += std::string(row) + "\r\n";
    return text;
}

}  // namespace

std::vector<uint8_t> EseBuilder::Build() const {
    std::vector<uint8_t> out;
    // The file starts with the version and the number of chunks, followed by the chunks in the
    // order they were added.
    Put32(out, version);
    Put32(out, static_cast<uint32_t>(chunks.size()));
    for (const Chunk& c : chunks) {
        Put32(out, c.type);
        // Version 1 has no item count in the chunk header, so its header is 4 bytes shorter. The
        // size that follows counts the data alone, without the header.
        if (version != 1) Put32(out, c.items);
        Put32(out, static_cast<uint32_t>(c.data.size()));
        out.insert(out.end(), c.data.begin(), c.data.end());
    }
    return out;
}

std::vector<uint8_t> EseBuilder::AmbientChunk(uint32_t music, const std::vector<Ambient>& sounds) {
    std::vector<uint8_t> out;
    // The header holds three numbers, 12 bytes, and is filled with zeros up to 36, where the first
    // sound begins.
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(sounds.size()));
    Put32(out, music);
    out.resize(36, 0);
    for (const Ambient& s : sounds) {
        Put32(out, s.soundId);
        PutFloat(out, s.volume);
        PutFloat(out, s.minDistance);
        PutFloat(out, s.maxDistance);
        PutFloat(out, s.radius);
        out.push_back(s.column);
        out.push_back(s.row);
        Put32(out, static_cast<uint32_t>(s.shortestMs));
        Put32(out, static_cast<uint32_t>(s.longestMs));
        Put32(out, s.flags);
        // Adds 24 zero bytes to the 34 written for this sound, so a record takes 58 bytes. One
        // sound makes a chunk of 36 + 58 = 94 bytes. The new size must be relative to the current
        // one, since several records share the buffer.
        out.resize(out.size() + 24, 0);
    }
    return out;
}

std::vector<uint8_t> EseBuilder::FogChunk(uint8_t weather, uint8_t fogOn, uint32_t colour, float start, float end) {
    // The colour follows the two single bytes directly, without padding, which makes the chunk 14
    // bytes long.
    std::vector<uint8_t> out{weather, fogOn};
    Put32(out, colour);
    PutFloat(out, start);
    PutFloat(out, end);
    return out;
}

std::vector<uint8_t> EseBuilder::NameChunk(const std::vector<std::string>& names, size_t stride) {
    std::vector<uint8_t> out;
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(names.size()));
    // The header is filled up to 16 bytes and the names then follow at a fixed stride. One name
    // with a stride of 84 gives 100 bytes, and the name may have up to 83 characters.
    out.resize(16, 0);
    for (const std::string& name : names) PutFixed(out, name, stride);
    return out;
}

std::vector<uint8_t> EseBuilder::SkyRecord(const std::string& dome, const std::array<std::string, 3>& layers,
                                           const std::array<float, 3>& speeds, const std::string& glare,
                                           uint8_t flags) {
    std::vector<uint8_t> out;
    // The order sets the offsets: the dome at 0, the layers at 64, 128 and 192, the speeds at 256,
    // the glare at 268 and the flags at 332. Speeds and layers are matched by their position.
    PutFixed(out, dome, kSkyNameBytes);
    for (const std::string& layer : layers) PutFixed(out, layer, kSkyNameBytes);
    for (float speed : speeds) PutFloat(out, speed);
    PutFixed(out, glare, kSkyNameBytes);
    out.push_back(flags);
    out.resize(kSkyRecordBytes, 0);
    return out;
}

std::vector<uint8_t> WcdBuilder::Build() const {
    std::vector<uint8_t> out;
    // Ranges are stored as two floats, the low bound first.
    const auto pair = [&out](float low, float high) {
        PutFloat(out, low);
        PutFloat(out, high);
    };
    Put32(out, version);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(side));
    Put32(out, static_cast<uint32_t>(heightLow));
    Put32(out, static_cast<uint32_t>(heightHigh));
    PutFloat(out, intervalMs);
    Put32(out, static_cast<uint32_t>(perSpawn));
    Put32(out, blendMode);
    // A keyCount of 0 or more replaces the number written here, but the loop at the end still
    // writes every entry of alphaKeys. With a negative keyCount the number is the real length of
    // the list.
    Put32(out, static_cast<uint32_t>(keyCount >= 0 ? keyCount : static_cast<int32_t>(alphaKeys.size())));
    for (const auto* v : {&velocityLow, &velocityHigh, &curveLow, &curveHigh}) {
        for (float f : *v) PutFloat(out, f);
    }
    pair(pointSizeLow, pointSizeHigh);
    pair(amplitudeLow, amplitudeHigh);
    pair(speedLow, speedHigh);
    pair(lifetimeLow, lifetimeHigh);
    // The texture name fills 256 bytes, so at most 255 characters are kept.
    PutFixed(out, texture, 256);
    // The extra fields of version 2 stand between the texture name and the alpha keys, so the keys
    // begin further on than in other versions.
    if (version == 2) {
        Put32(out, static_cast<uint32_t>(drawMode));
        pair(quadWidthLow, quadWidthHigh);
        pair(quadHeightLow, quadHeightHigh);
        Put32(out, static_cast<uint32_t>(weatherKey));
        Put32(out, 0);
        Put32(out, 0);
    }
    for (const auto& [percent, alpha] : alphaKeys) {
        Put32(out, static_cast<uint32_t>(percent));
        PutFloat(out, alpha);
    }
    return out;
}

std::vector<uint8_t> EefBuilder::Build() const {
    std::vector<uint8_t> out;
    Put32(out, version);
    // As in WcdBuilder, a count of 0 or more changes only the number in the header and not the
    // entries written after it.
    Put32(out, static_cast<uint32_t>(count >= 0 ? count : static_cast<int32_t>(entries.size())));
    for (const Entry& e : entries) {
        // The effect number and the offsets are cut to 16 bits. A negative offset is kept in two's
        // complement, -1 as 0xFFFF, while a larger number would lose its upper bits.
        Put16(out, static_cast<uint16_t>(e.effectId));
        PutFixed(out, e.name, 16);
        out.push_back(e.column);
        out.push_back(e.row);
        Put16(out, static_cast<uint16_t>(e.x));
        Put16(out, static_cast<uint16_t>(e.y));
        Put16(out, static_cast<uint16_t>(e.z));
        // An entry takes 26 bytes, and 30 in version 2, the only one that stores alwaysOn.
        if (version == 2) Put32(out, static_cast<uint32_t>(e.alwaysOn));
    }
    return out;
}

std::vector<uint8_t> CameraWorkText(const std::vector<std::string>& lines) {
    // The two bytes are the byte order mark of little-endian UTF-16, the encoding of the text that
    // follows.
    std::vector<uint8_t> out{0xFF, 0xFE};
    for (const std::string& line : lines) {
        // Each character is widened to 16 bits, so "0" becomes 30 00. The cast to an unsigned byte
        // matters where char is signed: without it a character above 0x7F would be filled with one
        // bits. The text is not decoded as UTF-8, so the lines should be plain ASCII.
        for (char c : line + "\r\n") Put16(out, static_cast<uint8_t>(c));
    }
    return out;
}

// A light snowfall a player sees the field through: four small flakes every
// tenth of a second over the square round the player (some two hundred at a
// time), of point size 2 or 3 (a few pixels at the camera's distance).
WcdBuilder SampleSnowfall() {
    WcdBuilder snow;
    // Four flakes every 100 ms make 40 a second.
    snow.intervalMs = 100.0f;
    snow.perSpawn = 4;
    snow.pointSizeLow = 2.0f;
    snow.pointSizeHigh = 4.0f;
    // Each pair is a percentage of the flake's life and its alpha. Starting and ending at 0 keeps
    // flakes from popping into view or vanishing at full strength.
    snow.alphaKeys = {{0, 0.0f}, {15, 0.8f}, {85, 0.8f}, {100, 0.0f}};
    return snow;
}

namespace {

// The sky-blue fog far out.
void AddSampleFog(EseBuilder& ese) { ese.Add(2, EseBuilder::FogChunk(0, 1, 0xFF8FB4DA, 9000.0f, 40000.0f)); }

// The sky flag on and the sky record of the dome with the three cloud layers.
void AddSampleSky(EseBuilder& ese, const std::string& dome) {
    ese.Add(5, {1});
    // The layer names are those of the dome_cloud00 files from WriteFieldSampleModels. The speeds
    // rise with the layers' height, from 0.1 for the sheet at 30000 to 0.5 for the one at 38000.
    ese.Add(6, EseBuilder::SkyRecord(dome, {"dome_cloud00_01", "dome_cloud00_02", "dome_cloud00_03"},
                                     {0.1f, 0.3f, 0.5f}, "", 1));
}

}  // namespace

std::vector<uint8_t> SampleFieldEnvironment(const std::string& dome) {
    EseBuilder ese;
    // The bell sounds from the cell of the bonfire that AddFieldSampleRecords places, column 52
    // and row 50, at intervals between 4 and 9 seconds.
    EseBuilder::Ambient bell;
    bell.soundId = 2020;
    bell.volume = 0.6f;
    bell.minDistance = 200.0f;
    bell.maxDistance = 1200.0f;
    bell.radius = 1500.0f;
    bell.column = 52;
    bell.row = 50;
    bell.shortestMs = 4000;
    bell.longestMs = 9000;
    bell.flags = 1;
    ese.Add(1, EseBuilder::AmbientChunk(1, {bell}));
    AddSampleFog(ese);
    // Names the weather without its extension; the file itself is the "snowfall.wcd" of the
    // weather archive.
    ese.Add(4, EseBuilder::NameChunk({"snowfall"}, 84));
    AddSampleSky(ese, dome);
    return ese.Build();
}

std::vector<uint8_t> SampleSkyEnvironment(bool skyMap) {
    EseBuilder ese;
    // Unlike SampleFieldEnvironment, this one adds no ambient sounds and no weather, just fog and
    // sky.
    AddSampleFog(ese);
    AddSampleSky(ese, "dome_sky00");
    // A map in the sky: a castle there is seen with the castle camera.
    if (skyMap) ese.Add(5, {1});
    return ese.Build();
}

// The checker's two colours and the glow; the ford's and the stage's
// terrains share the meadow's model.
std::string SampleTerrainDescription(const char* lightColour, const char* darkColour, const char* emissive) {
    // The model path is fixed, so each terrain described here shows the meadow's geometry in its
    // own colours.
    std::string text = "[Model]\r\nModel = \"model\\field\\10010000.mrb\"\r\n";
    for (int x = 0; x < kTiles; ++x) {
        for (int z = 0; z < kTiles; ++z) {
            // Neighbouring tiles differ in x + z by one and so alternate: (0, 0) is light, (0, 1)
            // and (1, 0) are dark. The sections must cover the same tiles as TerrainMrb, which
            // holds because both use kTiles and TileName.
            const bool light = (x + z) % 2 == 0;
            const char* colour = light ? lightColour : darkColour;
            text += "[" + TileName(x, z) + "]\r\nDiffuse = " + colour + "\r\nAmbient = " + colour +
                    "\r\nEmissive = " + std::string(emissive) + "\r\n";
        }
    }
    return text;
}

void AddFieldSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    // Each call serves one archive, and an id that matches no branch adds nothing. The other
    // archives have to be asked for with calls of their own.
    if (id == kTables) {
        writer.Add("aftermapambient.csv", Table({"# map id,red,green,blue", "10010000,1.0,1.0,0.95"}));
        // The picture names in this row are the two 64 by 64 pictures added to the minimap archive
        // below. The last two picture columns stay empty.
        writer.Add("it_maptype.csv", Table({"# base map id,value,picture 0,picture 1,picture 2,picture 3",
                                            "60010000,0,t001_a.bmp,t001_b.bmp,,"}));
        // The bump texture named here is added under the same name in the texture branch.
        writer.Add("usescrbump.csv", Table({"# map id,bump texture,u speed,v speed,strength",
                                            "10020000,SCRBUMP.TGA,0.05,0.02,0.03"}));
    } else if (id == kMinimaps) {
        writer.Add("10010000.bmp", Picture(128, 128, 0xFF4E8A3C, 0xFF203018));
        // The minimap picture of the sample map (display map 10010000: area 10)
        // and the continent picture of the world map.
        writer.Add("m010.bmp", EncodeAtlas(2, kSampleMapSide, kSampleMapSide,
                                           {AtlasPart{0, 0, kSampleMapSide, kSampleMapSide, SampleMiniMapTexels()}}));
        writer.Add("m011.bmp", EncodeAtlas(2, kSampleMapSide, kSampleMapSide,
                                           {AtlasPart{0, 0, kSampleMapSide, kSampleMapSide, FordMiniMapTexels()}}));
        // The abyss floor (100010000, area 10) lies on the meadow's ground.
        writer.Add("md010.bmp", EncodeAtlas(2, kSampleMapSide, kSampleMapSide,
                                            {AtlasPart{0, 0, kSampleMapSide, kSampleMapSide, SampleMiniMapTexels()}}));
        // The partner-protect stage (110010000) lies on the meadow's ground.
        writer.Add("pp010.bmp", EncodeAtlas(2, kSampleMapSide, kSampleMapSide,
                                            {AtlasPart{0, 0, kSampleMapSide, kSampleMapSide, SampleMiniMapTexels()}}));
        // Both continents get the same picture, which is drawn anew for each.
        writer.Add("continental_map.bmp", ContinentPicture());
        writer.Add("continental_map_02.bmp", ContinentPicture());
        writer.Add("unknown.bmp", Picture(128, 128, 0xFF606060, 0xFF000000));
        writer.Add("t001_a.bmp", Picture(64, 64, 0xFF5A7F44, 0xFF000000));
        writer.Add("t001_b.bmp", Picture(64, 64, 0xFF7F6A44, 0xFF000000));
    } else if (id == kEnvironments) {
        writer.Add("10010000.ese", SampleFieldEnvironment());
        // The second map has the same sounds, fog and weather but names the effect dome, whose
        // description and geometry come from the two character branches below.
        writer.Add("10011000.ese", SampleFieldEnvironment(kSampleEffectDome));
    } else if (id == kCharaDescArchive) {
        // The meadow's sky colours; the glow sits at the dome's middle.
        CharaDescRecord dome;
        dome.model = kSampleEffectDomeGeometry;
        dome.effectNumber = static_cast<uint16_t>(kSampleDomeEffect);
        CharaDescEntry sky;
        // Must be the mesh name that DomeMrb uses, or the colours would not apply to the dome.
        sky.mesh = "sky";
        // These colours and the glow below repeat those of dome_sky00.txt in
        // WriteFieldSampleModels, so both domes look alike; change them together.
        sky.diffuse = sky.ambient = {0.08f, 0.12f, 0.2f, 1.0f};
        sky.emissive = {0.2f, 0.38f, 0.7f, 1.0f};
        dome.entries.push_back(sky);
        const std::vector<uint8_t> record = WriteCharaDescRecord(dome);
        writer.Add(std::string(kSampleEffectDome) + ".TXT", std::span<const uint8_t>(record));
    } else if (id == kCharaGeometryArchive) {
        // The effect dome has the same shape as the plain one. What sets it apart is the effect
        // number in its description.
        const std::vector<uint8_t> geometry = DomeMrb();
        writer.Add(kSampleEffectDomeGeometry, std::span<const uint8_t>(geometry), true);
    } else if (id == kTextures) {
        writer.Add("SHADOW.TGA", FlakePicture(64));  // the round soft blob of the characters' shadows
        writer.Add("SCRBUMP.TGA", EncodeTga(64, 64, SamplePicture(64, 64)));
        writer.Add("SNOW.TGA", FlakePicture(16));
    } else if (id == kEnvEffects) {
        // A bonfire by the entry cell, shown at any distance.
        EefBuilder eef;
        eef.entries.push_back({.effectId = 9932, .name = "bonfire", .column = 52, .row = 50, .alwaysOn = 1});
        writer.Add("10010000.eef", eef.Build());
    } else if (id == kWeather) {
        // The file name must match the weather name in SampleFieldEnvironment.
        writer.Add("snowfall.wcd", SampleSnowfall().Build());
    }
}

bool WriteFieldSampleModels(const std::string& root, std::string* error) {
    const std::filesystem::path data = std::filesystem::path(root) / "data";
    std::error_code ec;
    // Passing an error code keeps this call from throwing on a file system error, such as a
    // missing permission.
    std::filesystem::create_directories(data / "model" / "field", ec);
    // Copies by iterators, so zero bytes in the binary models are kept and do not end the string.
    const auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
    // All contents are built in memory before the first file is written. Each description lies
    // directly in the data folder, and its Model line points to the geometry in model\field. The
    // cloud layers stand 4000 units apart in height and have growing offsets, so their sheets are
    // spread over the sky.
    const std::pair<std::filesystem::path, std::string> files[] = {
        {data / "10010000.TXT", TerrainDescription("<0.30, 0.55, 0.22, 1>", "<0.24, 0.46, 0.18, 1>")},
        {data / "10011000.TXT", TerrainDescription("<0.34, 0.54, 0.25, 1>", "<0.28, 0.47, 0.26, 1>")},
        // Camera work 1: round the entry cell (50, 50) and over to the
        // bonfire beside it (52, 50).
        {std::filesystem::path(root) / "1.txt",
         bytes(CameraWorkText({"0,1850,80,-1850,0,25,60,0,0", "0,1850,80,-1850,120,25,60,3000,0",
                               "0,1850,80,-1850,240,35,40,3000,0", "0,2050,80,-1850,360,25,60,3000,0"}))},
        {data / "model" / "field" / "10010000.mrb", bytes(TerrainMrb())},
        {data / "dome_sky00.txt",
         PlainDescription("model\\field\\dome_sky00.mrb", "sky", "<0.08, 0.12, 0.2, 1>", "<0.2, 0.38, 0.7, 1>")},
        {data / "model" / "field" / "dome_sky00.mrb", bytes(DomeMrb())},
        {data / "dome_cloud00_01.txt", PlainDescription("model\\field\\dome_cloud00_01.mrb", "cloud",
                                                        "<0.92, 0.94, 0.97, 1>", "<0.85, 0.87, 0.9, 1>")},
        {data / "model" / "field" / "dome_cloud00_01.mrb", bytes(CloudMrb(30000.0f, 0.0f))},
        {data / "dome_cloud00_02.txt", PlainDescription("model\\field\\dome_cloud00_02.mrb", "cloud",
                                                        "<0.88, 0.9, 0.95, 1>", "<0.8, 0.82, 0.88, 1>")},
        {data / "model" / "field" / "dome_cloud00_02.mrb", bytes(CloudMrb(34000.0f, 6000.0f))},
        {data / "dome_cloud00_03.txt", PlainDescription("model\\field\\dome_cloud00_03.mrb", "cloud",
                                                        "<0.95, 0.95, 0.98, 1>", "<0.9, 0.9, 0.92, 1>")},
        {data / "model" / "field" / "dome_cloud00_03.mrb", bytes(CloudMrb(38000.0f, 12000.0f))},
        // The theater screen of the meadow: 4 by 2.25 cells, standing nine
        // cells west of cell (53, 50), where the scripted map change puts the
        // character, and facing it: the camera looks west over the character,
        // and the screen shows between the windows open at the top.
        {data / kScreenModelName, ScreenModelDescription()},
        {data / kScreenGeometryName,
         bytes(ScreenModelMrb(400.0f, 225.0f, {1250.0f, 20.0f, -1925.0f}, ScreenFacing{1.0f, 0.0f}))},
    };
    for (const auto& [path, text] : files) {
        // Stops at the first file that cannot be written. Files written before it stay on disk, so
        // a false return can leave an incomplete set.
        if (!platform::WriteFileAtomically(path.string(), text)) {
            // The caller may pass null when the message is not wanted.
            if (error) *error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace tools
