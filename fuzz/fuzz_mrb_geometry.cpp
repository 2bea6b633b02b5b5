// mrb containers over arbitrary bytes: the reader stays inside the image,
// and every stream of an accepted image lies inside it with count x size
// bytes.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/mrb_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dxMrbReader reader;
    if (!reader.Parse(ByteView(data, size), nullptr)) {
        if (!reader.Chunks().empty()) std::abort();
        return 0;
    }
    for (const dxMrbChunk& chunk : reader.Chunks()) {
        for (uint32_t i = 0; i < kMrbStreams; ++i) {
            const dxMrbStream& s = chunk.streams[i];
            if (!chunk.Has(i)) continue;
            if (s.data.size() != uint64_t{s.count} * s.elementSize) std::abort();
            if (!s.data.empty() && (s.data.data() < data || s.data.data() + s.data.size() > data + size)) std::abort();
        }
        if (chunk.name.size() > 32) std::abort();
    }
    return 0;
}
