/*
 * Checks the wave parser against files built in memory by the encoder. One test slips an unknown
 * chunk in and expects the same sound back; the other breaks one thing at a time and expects a
 * refusal with a reason.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sound/wave_file.h"

namespace {

using namespace platform::sound;

// The encoded file is 52 bytes: the format chunk header is at 12 with its contents from 20, the
// data chunk header at 36 and the samples from 44. The offsets patched in the tests rely on this
// layout.
std::vector<uint8_t> Sample() {
    const uint8_t samples[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    return EncodeWave(MakePcmFormat(1, 22050, 16), samples);
}

// Overwrites four bytes in place, low byte first; at + 4 must not pass the end of b.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WaveFile, ReadsPcmWithUnknownChunksBetween) {
    std::vector<uint8_t> bytes = Sample();
    // A "LIST" chunk of odd size (padded) before the data chunk.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, std::begin(list), std::end(list));
    // The RIFF size has to grow to 56 with the 12 inserted bytes. With the old 44 the search would
    // end at byte 52, inside the moved data chunk header, and find no data.
    PutU32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    std::string error;
    auto wave = ParseWave(bytes, &error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->format, MakePcmFormat(1, 22050, 16));
    EXPECT_EQ(wave->samples, (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0}));
}

TEST(WaveFile, RefusesDamagedAndNonPcmFiles) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"not RIFF", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"not WAVE", [](std::vector<uint8_t>& b) { b[8] = 'X'; }},
        {"RIFF size past the end", [](std::vector<uint8_t>& b) { PutU32(b, 4, 1000); }},
        {"format tag 2", [](std::vector<uint8_t>& b) { b[20] = 2; }},
        {"format chunk of 14 bytes", [](std::vector<uint8_t>& b) { PutU32(b, 16, 14); }},
        {"format chunk past the end", [](std::vector<uint8_t>& b) { PutU32(b, 16, 0xFFFFFFF0u); }},
        {"three channels", [](std::vector<uint8_t>& b) { b[22] = 3; }},
        {"block alignment off", [](std::vector<uint8_t>& b) { b[32] = 4; }},
        {"data past the end", [](std::vector<uint8_t>& b) { PutU32(b, 40, 9); }},
        {"no data chunk", [](std::vector<uint8_t>& b) { b[36] = 'x'; }},
        {"empty data", [](std::vector<uint8_t>& b) { PutU32(b, 40, 1); }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(11); }},
    };
    // Each case starts from a fresh sample, so damage does not add up. Data size 9 is one more
    // than the 8 bytes present, while size 1 fits but holds no whole 2-byte frame.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Sample();
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(ParseWave(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
