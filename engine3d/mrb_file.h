#pragma once
// The mrb chunk container: a 12-byte header (magic, version, chunk count)
// and chunks of a 44-byte header (type, NUL-ended name in 32 bytes, a word,
// a mask of present streams) each followed by its streams: element count,
// element size, the data, padding to the next multiple of 4 from the start
// of the image. Streams are views into the image, which must outlive them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using ByteView = std::span<const uint8_t>;

inline constexpr uint32_t kMrbStreams = 32;
inline constexpr uint32_t kMrbMagic = 0x0042524D;  // "MRB" and a zero byte
inline constexpr uint32_t kMrbVersion = 10;

enum dxMrbChunkType : uint32_t {
    kMrbMeshChunk = 1,
    kMrbSkeletonChunk = 2,
    kMrbMotionChunk = 3,
    kMrbBoxChunk = 4,
    kMrbTriangleChunk = 5,
};

struct dxMrbStream {
    uint32_t count = 0;
    uint32_t elementSize = 0;
    ByteView data;  // count x elementSize bytes
};

struct dxMrbChunk {
    uint32_t type = 0;
    std::string name;
    uint32_t mask = 0;
    std::array<dxMrbStream, kMrbStreams> streams;

    bool Has(uint32_t stream) const { return stream < kMrbStreams && (mask >> stream & 1u) != 0; }
    // The stream when present with elements of exactly that size; null
    // otherwise, so callers index its elements without further checks.
    const dxMrbStream* Stream(uint32_t stream, uint32_t elementSize) const;
};

class dxMrbReader {
public:
    // Reads the header and every chunk; false (with a reason, chunks
    // emptied) when a header, count, size or stream with its padding would
    // end past the image. Magic and version are kept, not checked.
    bool Parse(ByteView image, std::string* error);
    const std::vector<dxMrbChunk>& Chunks() const { return chunks_; }
    uint32_t Magic() const { return magic_; }
    uint32_t Version() const { return version_; }

private:
    uint32_t magic_ = 0;
    uint32_t version_ = 0;
    std::vector<dxMrbChunk> chunks_;
};
