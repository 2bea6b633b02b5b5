/*
 * Turns an mrb image into a list of chunks in one forward pass. Parse reads the header, then
 * ReadChunk moves a shared position over one chunk per call. Each size is compared with the bytes
 * left before its data is viewed, and one bad chunk empties the whole list.
 */
#include "engine3d/mrb_file.h"

#include <cstring>

#include "engine3d/le_read.h"
#include "engine3d/parse_fail.h"

using le::U32;

namespace {

constexpr size_t kMrbHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 44;
constexpr size_t kNameBytes = 32;

using parse::Fail;

bool ReadChunk(ByteView b, size_t* at, dxMrbChunk* chunk, std::string* error) {
    size_t p = *at;
    // The position never passes the image's end, so this unsigned subtraction cannot wrap: Parse
    // checks the 12 header bytes first, and ReadChunk checks the padded position before keeping
    // it.
    if (b.size() - p < kChunkHeaderSize) return Fail(error, "chunk header past the image");
    chunk->type = U32(b, p);
    const char* name = reinterpret_cast<const char*>(b.data() + p + 4);
    chunk->name.assign(name, strnlen(name, kNameBytes));
    chunk->mask = U32(b, p + 40);
    p += kChunkHeaderSize;
    for (uint32_t i = 0; i < kMrbStreams; ++i) {
        if (!chunk->Has(i)) continue;
        if (b.size() - p < 8) return Fail(error, "stream header past the image");
        dxMrbStream& s = chunk->streams[i];
        s.count = U32(b, p);
        s.elementSize = U32(b, p + 4);
        p += 8;
        // The product needs 64 bits: 65536 elements of 65536 bytes would come out as 0 in 32.
        const uint64_t bytes = uint64_t{s.count} * s.elementSize;
        if (bytes > b.size() - p) return Fail(error, "stream data past the image");
        s.data = b.subspan(p, static_cast<size_t>(bytes));
        p += static_cast<size_t>(bytes);
        // Rounds up to a multiple of 4: 61 becomes 64, and 64 stays.
        const size_t padded = (p + 3) & ~size_t{3};
        if (padded > b.size()) return Fail(error, "stream padding past the image");
        p = padded;
    }
    *at = p;
    return true;
}

}  // namespace

const dxMrbStream* dxMrbChunk::Stream(uint32_t stream, uint32_t elementSize) const {
    if (!Has(stream) || streams[stream].elementSize != elementSize) return nullptr;
    return &streams[stream];
}

bool dxMrbReader::Parse(ByteView image, std::string* error) {
    chunks_.clear();
    if (image.size() < kMrbHeaderSize) return Fail(error, "shorter than its header");
    magic_ = U32(image, 0);
    version_ = U32(image, 4);
    const uint32_t count = U32(image, 8);
    size_t p = kMrbHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        dxMrbChunk chunk;
        if (!ReadChunk(image, &p, &chunk, error)) {
            chunks_.clear();
            return false;
        }
        chunks_.push_back(std::move(chunk));
    }
    return true;
}
