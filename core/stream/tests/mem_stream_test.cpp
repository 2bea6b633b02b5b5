/*
 * Exercises an in-memory stream through its public calls: over borrowed memory, over a buffer that
 * grows, over an attached outside buffer and with no buffer at all. Each test builds its own
 * stream, moves the position by seeking, writing or aligning, and then checks both the position
 * and the size, because the two change separately. Contents are compared as raw bytes from the
 * start of the data, which also pins down the byte order and the gaps left by alignment.
 */
#include "core/stream/mem_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/stream/tests/closed_stream_checks.h"

namespace {

using vanta::vntBuffer;
using vanta::vntMemStream;

// The offset counts from the start of the data, not from the position. Nothing checks the range,
// so from + n must stay within GetSize().
std::string Bytes(const vntMemStream& stream, uint32_t from, uint32_t n) {
    return std::string(reinterpret_cast<const char*>(stream.GetData()) + from, n);
}

TEST(MemStreamBorrowed, CannotGrowAndSeeksOnlyWithinTheMemory) {
    uint8_t memory[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vntMemStream stream;
    ASSERT_TRUE(stream.OpenMemory(memory, sizeof memory));
    EXPECT_TRUE(stream.IsOpen());
    ASSERT_TRUE(stream.Seek(6));
    // Four bytes from 6 would end at 10, past the 8 that were lent. The write is refused as a
    // whole and the position stays at 6.
    EXPECT_FALSE(stream.Write("abcd", 4));
    EXPECT_EQ(stream.Tell(), 6u);
    // The end itself is a valid position, so 8 is accepted for 8 bytes and 9 is the first one
    // refused.
    EXPECT_TRUE(stream.Seek(8));
    EXPECT_FALSE(stream.Seek(9));
    ASSERT_TRUE(stream.Seek(2));
    EXPECT_TRUE(stream.Write("ab", 2));
    stream.Close();  // borrowed memory is forgotten, not freed
    EXPECT_EQ(memory[2], 'a');
    // The refused write would have put 'b' here. The old value shows that not even the part that
    // fitted was written.
    EXPECT_EQ(memory[7], 8);
    // Null memory is refused whatever size comes with it, and the stream stays closed.
    EXPECT_FALSE(stream.OpenMemory(nullptr, 8));
    EXPECT_FALSE(stream.IsOpen());
}

TEST(MemStreamGrowth, TypedWritesGrowToTheirAlignedPlace) {
    vntMemStream stream(16);
    ASSERT_EQ(stream.GetSize(), 16u);
    ASSERT_TRUE(stream.Seek(13));
    // A four-byte value goes to the next multiple of 4, so 13 moves up to 16. It ends at 20, which
    // no longer fits 16 bytes, and the size becomes 32.
    EXPECT_TRUE(stream.PutU32(0x11223344));
    EXPECT_EQ(stream.GetSize(), 32u);
    EXPECT_EQ(stream.Tell(), 20u);
    // The low byte comes first in memory.
    EXPECT_EQ(Bytes(stream, 16, 4), "\x44\x33\x22\x11");

    // A 16-byte element at 17 of a 40-byte buffer lands at 32: the buffer
    // grows to hold it rather than refusing the write.
    ASSERT_TRUE(stream.Create(40));
    ASSERT_TRUE(stream.Seek(17));
    EXPECT_TRUE(stream.PutVector4(vanta::vntFloat4{{1, 2, 3, 4}}));
    EXPECT_EQ(stream.Tell(), 48u);
    // Only the lower bound matters here; the exact growth step is left open.
    EXPECT_GE(stream.GetSize(), 48u);
    float second;
    // The vector starts at 32 and its second float lies 4 bytes further, at 36.
    std::memcpy(&second, stream.GetData() + 36, 4);
    EXPECT_EQ(second, 2.0f);
}

TEST(MemStreamGrowth, KeepsBytesBeyondThePosition) {
    vntMemStream stream(16);
    ASSERT_TRUE(stream.Fill(0xAA, 16));
    ASSERT_TRUE(stream.Seek(13));
    ASSERT_TRUE(stream.PutU32(0));  // aligned to 16: bytes 13-15 are skipped
    // Byte 12 lies before the write and 13-15 are the alignment gap. All four keep the fill value,
    // so growing preserves old bytes and skipping does not clear them.
    EXPECT_EQ(Bytes(stream, 12, 4), "\xAA\xAA\xAA\xAA");
    ASSERT_TRUE(stream.Seek(10));
    // 26 bytes from 10 end at 36, so this write overwrites the number at 16 and runs past the
    // space needed so far.
    ASSERT_TRUE(stream.Write("0123456789ABCDEFGHIJKLMNOP", 26));
    EXPECT_EQ(stream.Tell(), 36u);
    // Bytes 8 and 9 keep the fill, and the text starts at 10. The literal is split because the hex
    // escape would otherwise take the digits 0 and 1 as part of itself.
    EXPECT_EQ(Bytes(stream, 8, 4), "\xAA\xAA" "01");
}

TEST(MemStreamWrites, StringCountsAndPrintf) {
    // A count of 0 means the whole text. PutString and PutWString then add the terminator, while
    // PutChars, PutWChars and the formatted writes do not. Wide counts are in characters of two
    // bytes, so PutWString of "ab" with 0 takes (2 + 1) * 2 = 6 bytes, and with 1 it takes 2.
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        bool (*put)(vntMemStream&);
        uint32_t bytes;
    } cases[] = {
        {"PutString 0", [](vntMemStream& s) { return s.PutString("ab", 0); }, 3},
        {"PutChars 0", [](vntMemStream& s) { return s.PutChars("ab", 0); }, 2},
        {"PutString 1", [](vntMemStream& s) { return s.PutString("ab", 1); }, 1},
        {"PutWString 0", [](vntMemStream& s) { return s.PutWString(u"ab", 0); }, 6},
        {"PutWString 1", [](vntMemStream& s) { return s.PutWString(u"ab", 1); }, 2},
        {"PutWChars 0", [](vntMemStream& s) { return s.PutWChars(u"ab", 0); }, 4},
        {"PrintfW 3", [](vntMemStream& s) { return s.PrintfW(u"%s", u"xyz"); }, 6},
        {"Printf", [](vntMemStream& s) { return s.Printf("%d/%s", 7, "q"); }, 3},
        {"Printf empty", [](vntMemStream& s) { return s.Printf("%s", ""); }, 0},
    };
    for (const auto& c : cases) {
        // A fresh stream for each case makes the position equal to the bytes that one call wrote.
        vntMemStream stream(16);
        EXPECT_TRUE(c.put(stream)) << c.name;
        EXPECT_EQ(stream.Tell(), c.bytes) << c.name;
    }
    vntMemStream stream(16);
    ASSERT_TRUE(stream.PrintfW(u"a%c", u'\u3042'));
    // The explicit length is needed because the second byte is zero and would end the string
    // there. U+3042 is stored low byte first, as 42 30.
    EXPECT_EQ(Bytes(stream, 0, 4), std::string("a\0\x42\x30", 4));
    // The stream is open here, so the refusal comes from the null text.
    EXPECT_FALSE(stream.PutString(nullptr, 0));
}

TEST(MemStreamWrites, LongFormattedTextIsWrittenWhole) {
    const std::string long_text(5000, 'z');
    const std::u16string long_wide(3000, u'w');
    vntMemStream stream(16);
    // The text is far longer than the 16-byte buffer. One '<', 5000 letters and one '>' make 5002
    // bytes, with the '>' at offset 5001.
    ASSERT_TRUE(stream.Printf("<%s>", long_text.c_str()));
    EXPECT_EQ(stream.Tell(), 5002u);
    EXPECT_EQ(Bytes(stream, 4999, 3), "zz>");
    ASSERT_TRUE(stream.PrintfW(u"%s", long_wide.c_str()));
    // 3000 wide characters add 6000 bytes, again without a terminator.
    EXPECT_EQ(stream.Tell(), 5002u + 6000u);
}

TEST(MemStreamReads, TypedReadsFindAndReadInto) {
    // A size of 0 still gives an open stream; its buffer grows with the first write.
    vntMemStream stream(0);
    // The byte lies at 0, the 16-bit value is aligned to 2, and the text with its terminator fills
    // 4-6. The offsets checked below follow from this layout.
    ASSERT_TRUE(stream.PutU8(7));
    ASSERT_TRUE(stream.PutU16(0x1234));
    ASSERT_TRUE(stream.PutString("hi", 0));
    ASSERT_TRUE(stream.Rewind());
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    // Reads must align just as the writes did: after the byte at 0 the next read skips to 2, which
    // leaves the position at 4.
    EXPECT_TRUE(stream.GetU8(u8));
    EXPECT_TRUE(stream.GetU16(u16));
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(stream.Find('i'), stream.GetData() + 5);
    EXPECT_EQ(stream.FindW(0x6968), stream.GetData() + 4);  // "hi" as one unit
    EXPECT_EQ(stream.FindW(0x1234), nullptr);              // lies before the position
    // The searches did not move the position, so the text is still found at 4.
    const char* text = stream.GetStringPtr();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hi");

    vntBuffer copy;
    ASSERT_TRUE(stream.Seek(3));
    // The whole contents are copied, not just the part after the position, and the position of 3
    // is carried over too.
    ASSERT_TRUE(stream.ReadInto(copy));
    EXPECT_EQ(copy.Size(), stream.GetSize());
    EXPECT_EQ(copy.Position(), 3u);
    EXPECT_EQ(std::memcmp(copy.Storage(), stream.GetData(), copy.Size()), 0);
    EXPECT_TRUE(stream.ReadInto(stream.GetBuffer()));  // its own buffer stays whole
    EXPECT_TRUE(stream.IsOpen());
}

TEST(MemStreamAlign, MovesUpAndGrowsWithZeros) {
    vntMemStream stream(8);
    ASSERT_TRUE(stream.Fill(0xFF, 5));
    // 5 moves up to 8, the next multiple of 4, which is just the end of the buffer.
    EXPECT_TRUE(stream.Align(4));
    EXPECT_EQ(stream.Tell(), 8u);
    EXPECT_TRUE(stream.Align(4));  // already aligned
    EXPECT_EQ(stream.Tell(), 8u);
    // From 8 the next multiple of 16 is 16, past the 8-byte buffer, so aligning alone makes it
    // grow. The new bytes 8-15 must read as zero.
    EXPECT_TRUE(stream.Align(16));
    EXPECT_EQ(stream.Tell(), 16u);
    EXPECT_EQ(stream.GetSize(), 16u);
    EXPECT_EQ(Bytes(stream, 8, 8), std::string(8, '\0'));
    // The alignment need not be a power of two: the next multiple of 3 after 16 is 18, and the
    // size goes to 32.
    EXPECT_TRUE(stream.Align(3));
    EXPECT_EQ(stream.Tell(), 18u);
    EXPECT_EQ(stream.GetSize(), 32u);
    // Zero has no multiples to move to and is refused.
    EXPECT_FALSE(stream.Align(0));
}

TEST(MemStreamAttach, CloseEmptiesTheAttachedBuffer) {
    vntBuffer outside;
    ASSERT_TRUE(outside.Alloc(4));
    vntMemStream stream;
    ASSERT_TRUE(stream.Attach(outside));
    // The stream works directly on the outside buffer and makes no copy, so growth and closing
    // show up in it.
    EXPECT_EQ(&stream.GetBuffer(), &outside);
    ASSERT_TRUE(stream.Write("abcdef", 6));
    EXPECT_EQ(outside.Size(), 8u);  // doubled from 4
    stream.Close();
    // Unlike memory given to OpenMemory, an attached buffer loses its storage when the stream
    // closes. Contents that are still needed must be taken out before Close().
    EXPECT_EQ(outside.Storage(), nullptr);
    EXPECT_EQ(outside.Size(), 0u);
}

TEST(MemStreamWithoutBuffer, AnswersFalseZeroAndNull) {
    vntMemStream stream;
    ExpectClosedStreamAnswersFalseAndZero(stream);
    uint32_t u32 = 0;
    EXPECT_FALSE(stream.PutU32(1));
    EXPECT_FALSE(stream.GetU32(u32));
    EXPECT_FALSE(stream.PutString("x", 0));
    EXPECT_FALSE(stream.Fill(0, 1));
    EXPECT_FALSE(stream.Align(4));
    EXPECT_FALSE(stream.SaveFile("unused"));
    EXPECT_EQ(stream.GetCursor(), nullptr);
    EXPECT_EQ(stream.GetData(), nullptr);
    EXPECT_EQ(stream.GetStringPtr(), nullptr);
    EXPECT_EQ(stream.Find(0), nullptr);
    // A reference comes back even without a buffer; it leads to a buffer whose storage is null.
    EXPECT_EQ(stream.GetBuffer().Storage(), nullptr);
}

TEST(MemStreamType, IsAStream) {
    vntMemStream stream;
    // The check is against the base stream type, while the name below is that of the concrete
    // type.
    EXPECT_TRUE(vanta::IsKindOf(stream.GetTypeInfo(), &vanta::kStreamTypeInfo));
    EXPECT_STREQ(stream.GetTypeInfo()->name, "vntMemStream");
}

}  // namespace
