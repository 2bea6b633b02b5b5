#pragma once
// Character model description records: the geometry file a model loads, the
// toon context kind, the effect number and one material entry per mesh
// (context, textures, plugs, extra texture kinds, colours, visibility), in
// the record versions 2, 3 and 4. Names are offsets from the record's start
// to zero-ended texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CharaDescColour {
    float r = 0, g = 0, b = 0, a = 0;
};

struct CharaDescEntry {
    std::string mesh;
    std::string context;
    std::array<std::string, 4> textures;
    std::array<std::string, 4> plugs;
    std::array<std::string, 4> extraTextureTypes;  // version 4 only
    CharaDescColour diffuse, ambient, specular, emissive;
    float power = 0;
    bool visible = true;
};

struct CharaDescRecord {
    uint32_t version = 4;
    uint32_t contextKind = 0;
    std::string model;
    uint16_t effectNumber = 0;
    std::vector<CharaDescEntry> entries;

    // Context kinds 3 to 6 select the toon contexts.
    bool IsToon() const { return contextKind >= 3 && contextKind <= 6; }
};

// Entry sizes of the three versions.
inline constexpr size_t kCharaDescEntrySizeV4 = 125;
inline constexpr size_t kCharaDescEntrySizeV3 = 109;
inline constexpr size_t kCharaDescEntrySizeV2 = 89;

// The record, or nothing (with a reason in *error) for an unknown version, a
// count or name offset past the bytes, or a name without its zero byte.
std::optional<CharaDescRecord> ParseCharaDescRecord(const uint8_t* data, size_t size, std::string* error);
