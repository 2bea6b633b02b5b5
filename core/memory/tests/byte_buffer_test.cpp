/*
 * Exercises vntBuffer, a byte cursor over storage that it either owns or borrows. Typed gets and
 * puts first round the cursor up to the value's alignment, counted from the storage start, and
 * then check for room, so tests look at Position() after failures as well as successes. Reads and
 * writes share that one cursor, which is why a test seeks back before reading what it wrote. The
 * later tests cover string lengths, searches, growth, ownership changes and file round trips.
 */
#include "core/memory/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/mem_hooks.h"

namespace {

using vanta::vntBuffer;

// In {8, 5} the cursor rounds from 5 to 8, finds no four bytes left and stays at 8 although the
// get fails. In {12, 5} it also rounds to 8, reads bytes 8 to 11 and ends at 12.
TEST(vntBuffer, GetsAlignFromTheStorageStart) {
    struct Case {
        uint32_t size, start;
        bool ok;
        uint32_t endPosition;
    } cases[] = {{8, 5, false, 8}, {12, 5, true, 12}, {12, 9, false, 12}, {8, 4, true, 8}};
    for (const Case& c : cases) {
        vntBuffer b;
        ASSERT_TRUE(b.Alloc(c.size));
        for (uint32_t i = 0; i < c.size; ++i) b.Storage()[i] = static_cast<uint8_t>(i);
        ASSERT_TRUE(b.Seek(c.start));
        uint32_t v = 0;
        EXPECT_EQ(b.GetU32(v), c.ok) << c.size << "/" << c.start;
        EXPECT_EQ(b.Position(), c.endPosition);
        if (c.ok) {
            uint32_t e = c.endPosition;
            // Byte i holds the value i, so the expected number is built from the last four
            // offsets, low byte first. For an end position of 12 that is 0x0B0A0908.
            EXPECT_EQ(v, (e - 4) | (e - 3) << 8 | (e - 2) << 16 | (e - 1) << 24);
        }
    }
    uint8_t borrowed[20] = {};
    vntBuffer b(borrowed + 1, 19);  // alignment counts from storage, not address
    b.Seek(1);
    EXPECT_EQ(b.GetU16Ptr(), reinterpret_cast<const uint16_t*>(borrowed + 3));
}

TEST(vntBuffer, PutsAlignAndLeaveSkippedBytes) {
    vntBuffer b;
    ASSERT_TRUE(b.Alloc(80));
    b.FillAll(0xEE);
    b.Seek(3);
    // The cursor rounds from 3 to 4, so byte 3 keeps its 0xEE filler and the low byte 0x34 lands
    // at 4.
    ASSERT_TRUE(b.PutU16(0x1234));
    EXPECT_EQ(b.Storage()[3], 0xEE);
    EXPECT_EQ(b.Storage()[4], 0x34);
    EXPECT_EQ(b.Storage()[5], 0x12);
    vanta::vntFloat4x4 m{};
    for (int i = 0; i < 16; ++i) m.m[i] = float(i);
    b.Seek(1);
    // A matrix aligns to 16 and takes 64 bytes: from 1 the cursor goes to 16 and ends exactly at
    // 80. From 17 it goes to 32, where 96 bytes would be needed, so the put fails with the cursor
    // left at 32.
    ASSERT_TRUE(b.PutMatrix(m));
    EXPECT_EQ(b.Position(), 80u);
    b.Seek(17);
    EXPECT_FALSE(b.PutMatrix(m));
    EXPECT_EQ(b.Position(), 32u);
    b.Seek(16);
    vanta::vntFloat4x4 back{};
    ASSERT_TRUE(b.GetMatrix(back));
    EXPECT_EQ(std::memcmp(&back, &m, sizeof(m)), 0);
    // The end position itself is a valid cursor; one past it is refused.
    EXPECT_TRUE(b.Seek(80));
    EXPECT_FALSE(b.Seek(81));
}

TEST(vntBuffer, TransfersRoundTripEveryElement) {
    vntBuffer b;
    ASSERT_TRUE(b.Alloc(256));
    uint8_t u8 = 7;
    uint16_t u16 = 0xBEEF;
    uint32_t u32 = 0xDEADBEEF;
    int32_t s32 = -5;
    float f = 1.5f;
    vanta::vntInt4 i4{{1, -2, 3, -4}};
    vanta::vntFloat2 v2{{1, 2}};
    vanta::vntFloat3 v3{{3, 4, 5}};
    vanta::vntFloat4 v4{{6, 7, 8, 9}};
    char text[16] = "name";
    // One lambda serves both directions, so the order of fields cannot differ between writing and
    // reading. The && chain stops at the first transfer that fails.
    auto all = [&](vntBuffer& buf, bool reading) {
        return buf.TransferU8(&u8, reading) && buf.TransferU16(&u16, reading) &&
               buf.TransferU32(&u32, reading) && buf.TransferS32(&s32, reading) &&
               buf.TransferFloat(&f, reading) && buf.TransferVector4i(&i4, reading) &&
               buf.TransferVector2(&v2, reading) && buf.TransferVector3(&v3, reading) &&
               buf.TransferQuat(&v4, reading) && buf.TransferString(text, reading ? 16 : 0, reading);
    };
    ASSERT_TRUE(all(b, false));
    uint32_t written = b.Position();
    // Clearing the variables keeps a read that stores nothing from passing on leftover values.
    u8 = 0, u16 = 0, u32 = 0, s32 = 0, f = 0, i4 = {}, v2 = {}, v3 = {}, v4 = {};
    std::memset(text, 0, sizeof(text));
    b.Seek(0);
    ASSERT_TRUE(all(b, true));
    EXPECT_EQ(b.Position(), written);
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(s32, -5);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(i4.v[3], -4);
    EXPECT_EQ(v3.v[2], 5.0f);
    EXPECT_EQ(v4.v[0], 6.0f);
    EXPECT_STREQ(text, "name");
}

TEST(vntBuffer, StringPutCounts) {
    // A length of 0 makes the put measure the text. PutString and PutWString then add a
    // terminator, giving 2 + 1 = 3 bytes and (2 + 1) * 2 = 6 bytes, while the Chars forms do not.
    // The explicit 4 for PutWString counts bytes, not units.
    struct Case {
        const char* name;
        bool (*put)(vntBuffer&);
        uint32_t bytes;
    } cases[] = {
        {"PutString 0", [](vntBuffer& b) { return b.PutString("ab", 0); }, 3},
        {"PutChars 0", [](vntBuffer& b) { return b.PutChars("ab", 0); }, 2},
        {"PutWString 0", [](vntBuffer& b) { return b.PutWString(u"ab", 0); }, 6},
        {"PutWString 4", [](vntBuffer& b) { return b.PutWString(u"ab", 4); }, 4},
        {"PutWChars 0", [](vntBuffer& b) { return b.PutWChars(u"ab", 0); }, 4},
    };
    for (const Case& c : cases) {
        vntBuffer b;
        ASSERT_TRUE(b.Alloc(16));
        EXPECT_TRUE(c.put(b)) << c.name;
        EXPECT_EQ(b.Position(), c.bytes) << c.name;
    }
    vntBuffer small;
    ASSERT_TRUE(small.Alloc(2));
    // The text and its terminator need 3 bytes. The put is refused as a whole, with the cursor
    // still at 0.
    EXPECT_FALSE(small.PutString("ab", 0));
    EXPECT_EQ(small.Position(), 0u);
    EXPECT_FALSE(small.Fill(1, 3));
    EXPECT_TRUE(small.Fill(1, 2));
}

TEST(vntBuffer, PointerGetsAndFinds) {
    char bytes[] = "ab\0cd";
    vntBuffer b(bytes, 5);  // "cd" has no terminator inside the buffer
    // Finds scan forward from the cursor and leave it in place, whereas GetStringPtr moves it past
    // the terminator. That is why 'a' is no longer found once the cursor stands at 3.
    EXPECT_EQ(b.FindByte('c'), reinterpret_cast<uint8_t*>(bytes + 3));
    EXPECT_EQ(b.Position(), 0u);
    EXPECT_STREQ(b.GetStringPtr(), "ab");
    EXPECT_EQ(b.Position(), 3u);
    EXPECT_EQ(b.GetStringPtr(), nullptr);
    EXPECT_EQ(b.FindByte('a'), nullptr);
    char16_t wide[] = {u'x', 0, u'y'};
    vntBuffer w(wide, sizeof(wide));
    EXPECT_EQ(w.FindU16(u'y'), reinterpret_cast<uint8_t*>(wide + 2));
    EXPECT_EQ(std::u16string(w.GetWStringPtr()), u"x");
    EXPECT_EQ(w.GetWStringPtr(), nullptr);
    // Without storage, gets, puts and finds must fail instead of touching a null pointer.
    vntBuffer empty;
    uint8_t v;
    EXPECT_FALSE(empty.GetU8(v));
    EXPECT_EQ(empty.GetU8Ptr(), nullptr);
    EXPECT_FALSE(empty.PutU8(1));
    EXPECT_EQ(empty.FindByte(0), nullptr);
}

// An empty buffer asked for 10 bytes gets 16. Doubling 16 to 32 covers a request for 20 but not
// one for 40, which is met exactly.
TEST(vntBuffer, GrowRule) {
    vntBuffer b;
    ASSERT_TRUE(b.Grow(10));
    EXPECT_EQ(b.Size(), 16u);
    EXPECT_TRUE(b.Owned());
    vntBuffer c;
    ASSERT_TRUE(c.Alloc(16));
    ASSERT_TRUE(c.Grow(40));
    EXPECT_EQ(c.Size(), 40u);
    vntBuffer d;
    ASSERT_TRUE(d.Alloc(16));
    d.FillAll(0xAB);
    d.Seek(4);
    ASSERT_TRUE(d.Grow(20));
    EXPECT_EQ(d.Size(), 32u);
    EXPECT_EQ(d.Position(), 4u);
    EXPECT_EQ(d.Storage()[10], 0xAB);  // bytes past the cursor survive
    EXPECT_EQ(d.Storage()[20], 0);
    uint8_t memory[8];
    vntBuffer borrowed(memory, 8);
    EXPECT_FALSE(borrowed.Grow(20));
}

// A buffer whose puts grow it, the way a memory stream uses the hook.
class GrowingBuffer : public vntBuffer {
public:
    // Grow takes a total size, so the cursor is added to the n bytes asked for.
    bool EnsureSpace(uint32_t n) override { return Grow(Position() + n); }
};

TEST(vntBuffer, PutsAskEnsureSpaceForRoom) {
    GrowingBuffer b;
    for (uint32_t i = 0; i < 100; ++i) ASSERT_TRUE(b.PutU32(i));
    EXPECT_EQ(b.Position(), 400u);
    b.Seek(396);
    uint32_t last = 0;
    ASSERT_TRUE(b.GetU32(last));
    EXPECT_EQ(last, 99u);
}

TEST(vntBuffer, OwnershipTransitions) {
    uint8_t memory[4] = {1, 2, 3, 4};
    vntBuffer b(memory, 4);
    ASSERT_TRUE(b.Alloc(8));  // forgets the borrowed memory without freeing it
    EXPECT_TRUE(b.Owned());
    EXPECT_EQ(memory[0], 1);
    b.Write("xyz", 3);
    vntBuffer copy;
    copy.CopyFrom(b);
    EXPECT_EQ(copy.Size(), 8u);
    EXPECT_EQ(copy.Position(), 3u);
    EXPECT_EQ(std::memcmp(copy.Storage(), "xyz", 3), 0);
    // Copying a buffer onto itself must not lose its contents.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.Size(), 8u);
    // Detach hands the block to the caller, who must release it with MemFreeAligned.
    uint8_t* block = copy.Detach();
    EXPECT_EQ(copy.Storage(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    vanta::MemFreeAligned(block);
    b.Attach(memory, 4);
    EXPECT_FALSE(b.Owned());
    // Freeing a buffer that borrows only drops the pointer; the array on the stack must stay
    // untouched.
    b.Free();
    EXPECT_EQ(memory[3], 4);
}

TEST(vntBuffer, Files) {
    std::string path = testing::TempDir() + "vntbuffer_test.bin";
    vntBuffer b;
    ASSERT_TRUE(b.Alloc(100));
    // SaveFile writes the bytes before the cursor, not the whole allocation, so 100 allocated
    // bytes give an empty file here and a 10-byte file after the write below.
    ASSERT_TRUE(b.SaveFile(path.c_str()));  // nothing written yet: an empty file
    vntBuffer loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(loaded.Size(), 0u);
    EXPECT_TRUE(loaded.Owned());
    ASSERT_TRUE(b.Write("0123456789", 10));
    std::u16string widePath(path.begin(), path.end());
    ASSERT_TRUE(b.SaveFile(widePath.c_str()));
    ASSERT_TRUE(loaded.LoadFile(widePath.c_str()));
    EXPECT_EQ(loaded.Size(), 10u);
    EXPECT_EQ(loaded.Position(), 0u);
    EXPECT_EQ(std::memcmp(loaded.Storage(), "0123456789", 10), 0);
    std::string backslashed = path;
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    ASSERT_TRUE(loaded.LoadFile(backslashed.c_str()));
    EXPECT_EQ(loaded.Size(), 10u);
    EXPECT_FALSE(loaded.LoadFile("/nonexistent/dir/file"));
    vntBuffer none;
    EXPECT_FALSE(none.SaveFile(path.c_str()));
    // A lone surrogate has no valid conversion, so the load fails.
    const char16_t broken[] = {u'/', 0xD800, u'x', 0};
    EXPECT_FALSE(loaded.LoadFile(broken));
    std::remove(path.c_str());
}

}  // namespace
