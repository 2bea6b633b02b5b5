#pragma once
// Samples of the field's environment and looks: the environment file
// (".ese") of a map and a builder for it, the terrain and sky models, the
// shadow and bump textures, the minimap pictures and the per-map tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

// The environment file: a version, then typed chunks (version 1 chunks carry
// no item count).
struct EseBuilder {
    struct Chunk {
        uint32_t type = 0;
        uint32_t items = 2;
        std::vector<uint8_t> data;
    };
    struct Ambient {
        uint32_t soundId = 0;
        float volume = 1.0f;
        float minDistance = 100.0f;
        float maxDistance = 1000.0f;
        float radius = 1500.0f;
        uint8_t column = 0;
        uint8_t row = 0;
        int32_t shortestMs = 0;
        int32_t longestMs = 0;
        uint32_t flags = 0;
    };

    uint32_t version = 2;
    std::vector<Chunk> chunks;

    void Add(uint32_t type, std::vector<uint8_t> data, uint32_t items = 2) {
        chunks.push_back({type, items, std::move(data)});
    }
    std::vector<uint8_t> Build() const;

    static std::vector<uint8_t> AmbientChunk(uint32_t music, const std::vector<Ambient>& sounds);
    static std::vector<uint8_t> FogChunk(uint8_t weather, uint8_t fogOn, uint32_t colour, float start, float end);
    // Names at 16 + stride * i (72 for scene scripts, 84 for weather).
    static std::vector<uint8_t> NameChunk(const std::vector<std::string>& names, size_t stride);
    static std::vector<uint8_t> SkyRecord(const std::string& dome, const std::array<std::string, 3>& layers,
                                          const std::array<float, 3>& speeds, const std::string& glare, uint8_t flags);
};

// A weather description (".wcd"): the 372-byte header, the version 2 block
// when the version is 2, then the alpha keys.
struct WcdBuilder {
    uint32_t version = 2;
    int32_t side = 2000;
    int32_t heightLow = 600, heightHigh = 900;
    float intervalMs = 50.0f;
    int32_t perSpawn = 20;
    uint32_t blendMode = 1;
    std::array<float, 3> velocityLow{-20.0f, -160.0f, -20.0f}, velocityHigh{20.0f, -120.0f, 20.0f};
    std::array<float, 3> curveLow{0, 0, 0}, curveHigh{0, 0, 0};
    float pointSizeLow = 6.0f, pointSizeHigh = 10.0f;
    float amplitudeLow = 10.0f, amplitudeHigh = 30.0f;
    float speedLow = 1.0f, speedHigh = 3.0f;
    float lifetimeLow = 4000.0f, lifetimeHigh = 6000.0f;
    std::string texture = "SNOW.TGA";
    int32_t drawMode = 0;
    float quadWidthLow = 0, quadWidthHigh = 0, quadHeightLow = 0, quadHeightHigh = 0;
    int32_t weatherKey = 0;
    std::vector<std::pair<int32_t, float>> alphaKeys{{0, 0.0f}, {20, 1.0f}, {80, 1.0f}, {100, 0.0f}};
    // The key count written (the keys' own count when negative).
    int32_t keyCount = -1;

    std::vector<uint8_t> Build() const;
};

// An environment-effect file (".eef"): version, count, then 26-byte
// (version 1) or 30-byte (version 2) placements.
struct EefBuilder {
    struct Entry {
        int16_t effectId = 0;
        std::string name;
        uint8_t column = 0, row = 0;
        int16_t x = 0, y = 0, z = 0;
        int32_t alwaysOn = 0;
    };
    uint32_t version = 2;
    std::vector<Entry> entries;
    // The count written (the entries' own count when negative).
    int32_t count = -1;

    std::vector<uint8_t> Build() const;
};

// A camera-work text: UTF-16LE with a byte-order mark, CR LF after each
// line (ASCII lines).
std::vector<uint8_t> CameraWorkText(const std::vector<std::string>& lines);

// The sample map's environment: music 1, a bell near the player, blue fog, a
// sky of the dome given with three cloud layers.
std::vector<uint8_t> SampleFieldEnvironment(const std::string& dome = "dome_sky00");

// An environment of sky alone (the maps that float in it, the gardens): the
// meadow's fog and sky, no sounds and no weather.
std::vector<uint8_t> SampleSkyEnvironment(bool skyMap = false);

// Harrow ford's sky dome: a packaged description whose dome carries an
// effect (the sample glow), so the sky owns that effect.
inline constexpr const char* kSampleEffectDome = "dome_sky01";
inline constexpr const char* kSampleEffectDomeGeometry = "DOME_SKY01.MRB";
inline constexpr int32_t kSampleDomeEffect = 9940;
inline constexpr int32_t kSampleFordMapId = 10011000;
// The sample map's weather "snowfall.wcd": light enough to see through.
WcdBuilder SampleSnowfall();

// Records of the field's archives (tables, minimap pictures, textures, the
// environment files).
void AddFieldSampleRecords(ArchiveId id, ArchiveWriter& writer);
// Writes the terrain and sky model descriptions and their geometry below root.
bool WriteFieldSampleModels(const std::string& root, std::string* error);
// The sample terrain's description ("data/%08d.TXT": the meadow's 4 x 4
// tiles of "model\field\10010000.mrb") in a checker of two colours, for
// maps that share the meadow's ground ("<r, g, b, a>" texts).
std::string SampleTerrainDescription(const char* lightColour, const char* darkColour, const char* emissive);

}  // namespace tools
