#include "platform/media/ffmpeg_audio_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/sound/sound_samples.h"

namespace {

using platform::media::AudioFileDecoder;

// Decodes to the end; the sample frames delivered, or -1 on an error.
long DecodeAll(AudioFileDecoder& decoder) {
    long frames = 0;
    for (;;) {
        const int n = decoder.Next();
        if (n < 0) return -1;
        if (n == 0) return frames;
        EXPECT_EQ(decoder.TakePcm().size(), size_t(n) * decoder.Output().blockAlign);
        frames += n;
    }
}

// A chained file whose second link has another channel count and rate keeps
// the output of the first: the converter follows the frames.
TEST(AudioFileDecoderTest, AChainedFileWhoseNextLinkIsMonoDecodesWhole) {
    std::vector<uint8_t> file = tools::EncodeOggVorbis(tools::MakeTone(22050, 2, 500, 440.0), 2, 22050, 1);
    const std::vector<uint8_t> mono = tools::EncodeOggVorbis(tools::MakeTone(11025, 1, 500, 330.0), 1, 11025, 2);
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(mono.empty());
    file.insert(file.end(), mono.begin(), mono.end());
    AudioFileDecoder decoder;
    ASSERT_EQ(decoder.OpenBytes(file), platform::media::S_OK);
    EXPECT_EQ(decoder.Output().channels, 2);
    EXPECT_EQ(decoder.Output().rate, 22050u);
    const long frames = DecodeAll(decoder);
    // Both links, each half a second at the first link's rate (the resampler keeps a few).
    EXPECT_GT(frames, 22050 * 9 / 10);
    EXPECT_LE(frames, 22050 + 1024);
    EXPECT_EQ(decoder.Output().channels, 2);
}

TEST(AudioFileDecoderTest, FileImagesThatAreNoSoundAreRefused) {
    const std::vector<uint8_t> file = tools::EncodeOggVorbis(tools::MakeTone(8000, 1, 200, 440.0), 1, 8000);
    AudioFileDecoder whole;
    ASSERT_EQ(whole.OpenBytes(file), platform::media::S_OK);
    EXPECT_GT(DecodeAll(whole), 1000);
    const std::vector<uint8_t> noise(300, 0x5A);
    AudioFileDecoder none;
    EXPECT_LT(none.OpenBytes(noise), 0);
    AudioFileDecoder empty;
    EXPECT_LT(empty.OpenBytes({}), 0);
}

}  // namespace
