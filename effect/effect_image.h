#pragma once
// The effect image: a block chain, then a tree of nodes reached through byte
// offsets, each node with a list of tracks (timed animations). The reader
// turns the offsets into an index tree, checking every offset, size and text
// against the block; a damaged image is refused whole.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effect/effect_bytes.h"

// Frame numbers count ticks of 1/30 s.
inline constexpr float kTickSeconds = 0.033333335f;
inline constexpr float kTicksPerSecond = 29.999998f;

enum EffectTrackType : int32_t {
    TRACK_SPAN = 0,
    TRACK_COLOR = 1,
    TRACK_ROTATE = 2,
    TRACK_SCALE = 3,
    TRACK_PARTICLE = 4,
    TRACK_SOUND = 5,
    TRACK_PATH = 6,
    TRACK_SHAKE = 7,
    TRACK_DEPTH = 8,
    TRACK_FLASH = 9,
    TRACK_ANIMATE = 10,
    TRACK_MARK = 11,
    TRACK_MOVE = 12,
    TRACK_PARTICLE_B = 13,
    TRACK_TRAIL = 14,
    TRACK_UVSCROLL = 15,
    TRACK_FILTER = 16,
    kTrackTypeCount = 17,
};

// The bytes a track record of a type must hold (header and its fields).
size_t TrackRecordSize(int32_t type);

// One track record: its header and a copy of its bytes (zero past the end of
// the record), which the particle emitters and ribbons read as parameters.
struct EffectTrackRecord {
    static constexpr size_t kBytes = 256;
    int32_t type = 0;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    std::array<uint8_t, kBytes> bytes{};

    EffectBytes View() const { return EffectBytes(std::span<const uint8_t>(bytes)); }
    int32_t I32(size_t at) const { return View().I32(at); }
    uint32_t U32(size_t at) const { return View().U32(at); }
    float F32(size_t at) const { return View().F32(at); }
    // A NUL-ended text of at most max characters at the offset.
    std::string Text(size_t at, size_t max) const;
};

struct EffectNodeRecord {
    std::string name;
    std::string fileName;  // upper-cased
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    uint32_t repeatMode = 0;  // 1: the node's time wraps
    float offset[3] = {0, 0, 0};
    uint32_t billboard = 0;
    int32_t detailLevel = 0;
    uint8_t flags = 0;  // bit 0 offset turns with the ancestors, bit 1 never culled
    int32_t child = -1;
    int32_t sibling = -1;
    std::vector<EffectTrackRecord> tracks;
};

// Nodes in depth-first order; node 0 is the root.
struct EffectImageTree {
    std::vector<EffectNodeRecord> nodes;
};

enum class EffectImageResult {
    kOk,
    kNoRoot,   // a version block below 2: kept, but nothing plays
    kDamaged,  // an offset, size or text outside the block, or a loop
};

// Limits of one image.
inline constexpr size_t kMaxEffectNodes = 4096;
inline constexpr size_t kMaxEffectTracks = 16384;
inline constexpr size_t kMaxEffectDepth = 128;

EffectImageResult ParseEffectImage(std::span<const uint8_t> image, EffectImageTree* tree, std::string* error);
// The offset of the root node record, or -1 when the chain holds an old
// version block or runs past the block.
int64_t FindEffectImageRoot(std::span<const uint8_t> image, bool* oldVersion);
