/*
 * Fixes the rules of the small-buffer string and of the free functions around it: stored length
 * against text length, when text leaves the object for the heap, how the block grows, and what the
 * code page 932 conversions, ParseHex and JoinStringList return at their edges. Many checks look
 * at StoredLength and Capacity as well as the text, because other code may size its buffers by
 * them.
 */
#include "core/memory/tstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/memory/array.h"
#include "core/memory/mem_hooks.h"

namespace {

using vanta::vntString;
using vanta::vntWString;

TEST(vntTString, DefaultIsAllZero) {
    vntString s;
    EXPECT_EQ(s.StoredLength(), 0u);
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_TRUE(s.IsInline());
    EXPECT_STREQ(s.Text(), "");
}

TEST(vntTString, InsertRules) {
    vntString s("abc");
    EXPECT_EQ(s.StoredLength(), 4u);
    // Index 3 is where the terminator stands; it moves along with the tail, so the stored length
    // goes from 4 to 6.
    EXPECT_TRUE(s.Insert(3, "de", 2));
    EXPECT_STREQ(s.Text(), "abcde");
    EXPECT_EQ(s.StoredLength(), 6u);
    vntString t("abc");
    // The stored length is 4, so index 4 would still be accepted and 5 is the first one refused.
    EXPECT_FALSE(t.Insert(5, "x", 1));
    EXPECT_FALSE(t.Insert(0, nullptr, 1));
    EXPECT_TRUE(t.Insert(1, "", 0));
    EXPECT_STREQ(t.Text(), "abc");
    EXPECT_EQ(t.StoredLength(), 4u);
    EXPECT_TRUE(t.Insert(0, "xy", 0));
    EXPECT_STREQ(t.Text(), "xyabc");
    // Inserting a string's own text into itself while it moves to the heap.
    vntString self("0123456789");
    EXPECT_TRUE(self.Insert(self.TextLength(), self.Text(), 0));
    EXPECT_STREQ(self.Text(), "01234567890123456789");
    EXPECT_FALSE(self.IsInline());
}

TEST(vntTString, ReserveGrowth) {
    vntString s("abc");
    EXPECT_TRUE(s.Reserve(15));
    EXPECT_TRUE(s.IsInline());
    // 16 is the first size that goes to the heap, although the inline array itself has 16
    // elements.
    EXPECT_TRUE(s.Reserve(16));
    EXPECT_FALSE(s.IsInline());
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_STREQ(s.Text(), "abc");
    EXPECT_TRUE(s.Reserve(20));
    EXPECT_EQ(s.Capacity(), 32u);
    EXPECT_STREQ(s.Text(), "abc");
    EXPECT_TRUE(s.Reserve(0));
    EXPECT_TRUE(s.IsInline());
    EXPECT_EQ(s.StoredLength(), 0u);
    EXPECT_EQ(s.Capacity(), 0u);
    // An empty text that moves to the heap stays empty.
    vntString e("x");
    e.Empty();
    // Empty leaves a stored length of 0; setting it to 1 makes the string hold just its
    // terminator, the case where the move has one character to copy.
    e.SetStoredLength(1);
    EXPECT_TRUE(e.Reserve(40));
    EXPECT_STREQ(e.Text(), "");
}

TEST(vntTString, AppendsGrowFromHeapAndCopiesAreDeep) {
    vntWString w;
    std::u16string expected;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(w.Append(u"ab"));
        expected += u"ab";
    }
    EXPECT_EQ(std::u16string(w.View()), expected);
    // The eighth append asks for 15 + 2 = 17, and 34 and 68 follow; the final 101 stored
    // characters need 136.
    EXPECT_EQ(w.Capacity(), 136u);  // 17 on leaving the inline buffer, then doubled
    vntWString copy = w;
    copy.Append(u"!");
    EXPECT_EQ(w.TextLength(), 100u);
    EXPECT_EQ(copy.TextLength(), 101u);
    vntWString moved = std::move(copy);
    EXPECT_EQ(moved.TextLength(), 101u);
    EXPECT_EQ(copy.StoredLength(), 0u);
    vntString a("first long text of twenty");
    a.Assign("short");
    EXPECT_STREQ(a.Text(), "short");
    EXPECT_EQ(a.StoredLength(), 6u);
}

TEST(vntTString, ConversionsThroughCp932) {
    vntWString w;
    // The bytes 82 A0 form one character and B1 is a single-byte katakana, so three units and a
    // terminator are stored.
    EXPECT_TRUE(vanta::MultiByteToWideString("A\x82\xA0\xB1", -1, w));
    EXPECT_EQ(std::u16string(w.View()), u"A\x3042\xFF71");
    EXPECT_EQ(w.StoredLength(), 4u);
    vntString n;
    EXPECT_TRUE(vanta::StringToNarrow(w, n));
    EXPECT_STREQ(n.Text(), "A\x82\xA0\xB1");
    EXPECT_FALSE(vanta::MultiByteToWideString(nullptr, -1, w));
    // A leading zero ends the conversion before the length of 5 is used, so nothing past the
    // literal is read.
    EXPECT_TRUE(vanta::MultiByteToWideString("", 5, w));
    EXPECT_EQ(w.StoredLength(), 0u);
    vntString longText;
    for (int i = 0; i < 20; ++i) longText.Append("\x82\xA0");
    EXPECT_TRUE(vanta::StringToWide(longText, w));
    EXPECT_EQ(w.TextLength(), 20u);
    EXPECT_EQ(w.Text()[19], 0x3042);
    // The euro sign has no code page 932 form and becomes a question mark.
    EXPECT_TRUE(vanta::WideToMultiByteString(u"\x20AC" u"a", -1, n));
    EXPECT_STREQ(n.Text(), "?a");
}

TEST(ParseHex, Cases) {
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {{"0x", 0}, {"0X1f", 31}, {"0x1g", 0}, {"1f", 0}, {"0x100000000", 0},
                 {"0xFFFFFFFF", 0xFFFFFFFFu}, {"0xaB", 0xAB}, {"x0x1", 0}};
    for (const Case& c : cases) EXPECT_EQ(vanta::ParseHex(c.text), c.value) << c.text;
}

TEST(JoinStringList, PacksWithTerminators) {
    vntString list[3] = {vntString("a"), vntString("bc"), vntString()};
    void* block = nullptr;
    uint32_t size = 99;
    ASSERT_TRUE(vanta::JoinStringList(list, 2, &block, &size));
    // Two bytes for a, three for bc and one closing zero make 6.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::memcmp(block, "a\0bc\0\0", 6), 0);
    vanta::MemFree(block);
    ASSERT_TRUE(vanta::JoinStringList(list, 3, nullptr, &size));
    EXPECT_EQ(size, 7u);  // the empty string adds one 0
    size = 99;
    EXPECT_FALSE(vanta::JoinStringList(list, 0, &block, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(vanta::JoinStringList(list, 2, nullptr, nullptr));
    vanta::vntTArray<vntString> array;
    ASSERT_TRUE(array.Append(vntString("xyz")));
    ASSERT_TRUE(vanta::JoinStringList(array, nullptr, &size));
    EXPECT_EQ(size, 5u);
}

}  // namespace
