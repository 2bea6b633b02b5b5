// Voice clips fed arbitrary bytes: the in-memory Ogg source opens them and
// the decoder reads them to their end, looping once, in pieces of odd sizes.
// An input that starts with "OggS" is a plain clip; any other is read as a
// scrambled one (as the voice archive stores them) and unscrambled first, so
// the seeds reach the decoder both ways.
// fuzz-deps: media
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "media/voice_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool plain = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
    auto clip = std::make_shared<OggVorbisMemory>();
    if (!clip->LoadBytes(std::vector<uint8_t>(data, data + size), plain ? 0 : 1, "fuzz")) return 0;
    OggDecoder decoder;
    if (!decoder.Open(clip)) return 0;
    std::vector<uint8_t> buffer(3001);
    bool looped = false;
    // Bounded: a clip that decodes forever still stops here.
    for (int i = 0; i < 4096; ++i) {
        uint32_t got = 0;
        bool end = false;
        if (!decoder.Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &got, &end)) break;
        if (got > buffer.size()) __builtin_trap();
        if (end) {
            if (looped) break;
            looped = true;
            decoder.Rewind();
        }
    }
    return 0;
}
