/*
 * Looks up a compressor by a name that carries its output format, then checks that bad requests
 * give null and that a known format changes rate and channel count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/media/audio_compressor.h"

namespace {

using namespace platform::media;

TEST(AudioCompressor, ResamplesAndMixesDownToItsFormat) {
    const std::vector<AudioCompressorEntry> entries = EnumerateAudioCompressors();
    ASSERT_FALSE(entries.empty());
    std::string error;
    EXPECT_EQ(CreateAudioCompressor("pcm:4000:3", 44100, 2, &error), nullptr);
    EXPECT_EQ(error, "no such audio compressor");
    // A known name is still refused when the input has zero channels.
    EXPECT_EQ(CreateAudioCompressor("pcm:22050:1", 44100, 0, &error), nullptr);

    auto compressor = CreateAudioCompressor("pcm:22050:1", 44100, 2, &error);
    ASSERT_NE(compressor, nullptr);
    EXPECT_EQ(compressor->OutputRate(), 22050u);
    EXPECT_EQ(compressor->OutputChannels(), 1u);
    // One second of a constant stereo level: half the frames, one channel, the same level.
    std::vector<int16_t> in(44100 * 2, 1000);
    std::vector<int16_t> out;
    ASSERT_TRUE(compressor->Process(in, &out));
    ASSERT_TRUE(compressor->Flush(&out));
    // 88200 interleaved samples are 44100 stereo frames, so about 22050 mono samples come out.
    EXPECT_NEAR(static_cast<double>(out.size()), 22050.0, 64.0);
    EXPECT_NEAR(out[out.size() / 2], 1000, 2);
}

}  // namespace
