/*
 * Parses images made by MrbBuilder, first whole and then damaged, and checks that the reader
 * either exposes the chunks and streams or fails with an error. The damage is done by cutting the
 * image short or by overwriting single header fields at fixed offsets, so these tests depend on
 * the byte layout.
 */
#include "engine3d/mrb_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mrb_builder.h"

namespace {

using tools::MrbBuilder;

TEST(MrbReaderTest, ReadsEveryChunkAndStreamOfTheBuilder) {
    const std::vector<uint8_t> image = MrbBuilder::SkinnedTriangle().Build();
    dxMrbReader reader;
    std::string error;
    ASSERT_TRUE(reader.Parse(image, &error)) << error;
    EXPECT_EQ(reader.Magic(), kMrbMagic);
    EXPECT_EQ(reader.Version(), kMrbVersion);
    ASSERT_EQ(reader.Chunks().size(), 4u);
    const dxMrbChunk& mesh = reader.Chunks()[1];
    EXPECT_EQ(mesh.type, kMrbMeshChunk);
    EXPECT_EQ(mesh.name, "tri");
    ASSERT_NE(mesh.Stream(0, 12), nullptr);
    EXPECT_EQ(mesh.Stream(0, 12)->count, 3u);
    EXPECT_EQ(mesh.Stream(0, 8), nullptr);  // another element size
    EXPECT_EQ(mesh.Stream(6, 4), nullptr);  // absent
    EXPECT_EQ(mesh.Stream(10, 20)->count, 3u);
    // Streams start on multiples of 4 from the start of the image.
    for (const dxMrbChunk& chunk : reader.Chunks())
        for (uint32_t i = 0; i < kMrbStreams; ++i)
            if (chunk.Has(i) && !chunk.streams[i].data.empty()) {
                EXPECT_EQ((chunk.streams[i].data.data() - image.data()) % 4, 0) << chunk.name << " " << i;
            }
}

TEST(MrbReaderTest, RefusesEveryTruncation) {
    const std::vector<uint8_t> image = MrbBuilder::SkinnedTriangle().Build();
    dxMrbReader reader;
    // Covers every shorter length, starting with an empty image. The reader is reused, and no
    // chunks may remain after a failure.
    for (size_t n = 0; n < image.size(); ++n) {
        std::string error;
        EXPECT_FALSE(reader.Parse(ByteView(image.data(), n), &error)) << n;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(reader.Chunks().empty());
    }
}

TEST(MrbReaderTest, RefusesCountsAndSizesPastTheImage) {
    MrbBuilder builder;
    MrbBuilder::Chunk chunk{kMrbMeshChunk, "m", {}};
    chunk.Add(0, 12, std::vector<uint8_t>(12, 0));
    builder.chunks.push_back(chunk);
    const std::vector<uint8_t> good = builder.Build();
    dxMrbReader reader;
    // The untouched image must parse, so that each refusal below is due to the patched field. The
    // error pointer may be null.
    ASSERT_TRUE(reader.Parse(good, nullptr));

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"chunk count past the image", 8, 2},
        {"element count past the image", 12 + 44, 2},
        {"element size whose product wraps", 12 + 44 + 4, 0x80000000u},
        {"a stream the mask names but the image lacks", 12 + 40, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Writes the value in little-endian order, lowest byte first.
        for (int i = 0; i < 4; ++i) bad[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        // The wrapped product is 0, which would pass a 32-bit size check as an empty stream.
        if (c.value == 0x80000000u) bad[12 + 44] = 2;  // 2 x 2^31 wraps in 32 bits
        std::string error;
        EXPECT_FALSE(reader.Parse(bad, &error)) << c.what;
    }
    // A name filling all 32 bytes stops there.
    std::vector<uint8_t> longName = good;
    // The name begins after the 12-byte header and the 4-byte chunk type. Filled up, it has no
    // terminating zero, so reading must stop at the field's end.
    std::fill_n(longName.begin() + 16, 32, 'n');
    ASSERT_TRUE(reader.Parse(longName, nullptr));
    EXPECT_EQ(reader.Chunks()[0].name, std::string(32, 'n'));
}

}  // namespace
