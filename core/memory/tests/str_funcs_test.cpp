/*
 * Checks the narrow and wide string helpers, partly by direct calls and partly through the
 * function pointers in kStrFuncTable, then the bounded, unbounded and file forms of formatted
 * output. The bounded formatters return the number of characters written without the terminator,
 * and 0 when the result does not fit. Code page 932 bytes appear as hex escapes, so the
 * expectations do not depend on the encoding of the source.
 */
#include "core/memory/str_funcs.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "core/memory/wide_format.h"

namespace {

// Turns variadic arguments into the va_list pointer FormatWide takes. The result has no fixed
// buffer, so a test can look at thousands of characters.
std::u16string Wide(const char16_t* format, ...) {
    std::u16string out;
    va_list args;
    va_start(args, format);
    vanta::FormatWide(out, format, &args);
    va_end(args);
    return out;
}

using vanta::kStrFuncTable;

TEST(StrFuncs, ComparesGiveMinusOneZeroOne) {
    struct Case {
        const char* a;
        const char* b;
        int cmp, icmp;
    };
    const Case cases[] = {
        {"abc", "abc", 0, 0}, {"abc", "abd", -1, -1}, {"b", "a", 1, 1},
        {"ABC", "abc", -1, 0}, {"ab", "abc", -1, -1}, {"\x90", "a", 1, 1},  // unsigned bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vanta::StrCmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(vanta::StrICmp(c.a, c.b), c.icmp) << c.a << " " << c.b;
    }
    EXPECT_EQ(vanta::StrNCmp("abcx", "abcy", 3), 0);
    EXPECT_EQ(vanta::StrNICmp("0X1f", "0x", 2), 0);
    EXPECT_EQ(kStrFuncTable.wcsCmp(u"\xFF00", u"a"), 1);
    // Case folding has to reach beyond ASCII: the pairs are fullwidth, Cyrillic, plain and
    // accented Latin letters.
    EXPECT_EQ(kStrFuncTable.wcsICmp(u"\xFF21\x0410Z\x00C0", u"\xFF41\x0430z\x00E0"), 0);
    EXPECT_EQ(kStrFuncTable.wcsNICmp(u"ABx", u"aby", 2), 0);
    EXPECT_EQ(kStrFuncTable.wcsNCmp(u"ab", u"ac", 2), -1);
}

TEST(StrFuncs, SearchesAndCopies) {
    const char* s = "a/b/c";
    EXPECT_EQ(vanta::StrChr(s, '/'), s + 1);
    EXPECT_EQ(vanta::StrChr2(s, '/'), s + 1);
    EXPECT_EQ(vanta::StrRChr(s, '/'), s + 3);
    EXPECT_EQ(vanta::StrStr(s, "b/"), s + 2);
    EXPECT_EQ(vanta::StrStr(s, "x"), nullptr);
    const char16_t* w = u"a/b/c";
    EXPECT_EQ(kStrFuncTable.wcsChr(w, u'/'), w + 1);
    EXPECT_EQ(kStrFuncTable.wcsRChr(w, u'/'), w + 3);
    EXPECT_EQ(kStrFuncTable.wcsChr(w, 0), w + 5);
    EXPECT_EQ(kStrFuncTable.wcsStr(w, u"c"), w + 4);
    EXPECT_EQ(kStrFuncTable.wcsStr(w, u"cd"), nullptr);
    EXPECT_EQ(vanta::WcsLen(w), 5u);
    char16_t buf[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    kStrFuncTable.wcsNCpy(buf, u"ab", 4);
    // The copy pads with zeros up to its count of 4 and leaves the fifth unit, still x, alone.
    EXPECT_EQ(std::u16string(buf, 5), std::u16string(u"ab\0\0x", 5));
    // The lead byte sits in the high half of the value. 0x8220 fails on its trail byte and 0xA0A0
    // on its lead byte.
    EXPECT_EQ(kStrFuncTable.isLegalDoubleByte(0x82A0), 1);
    EXPECT_EQ(kStrFuncTable.isLegalDoubleByte(0x8220), 0);
    EXPECT_EQ(kStrFuncTable.isLegalDoubleByte(0xA0A0), 0);
    char overlap[] = "abcdef";
    // The ranges overlap, and a plain forward byte copy would smear the first letter and give
    // aaaaaf.
    kStrFuncTable.moveBytes(overlap + 1, overlap, 4);
    EXPECT_STREQ(overlap, "aabcdf");
}

TEST(StrFuncs, BoundedNarrowOutputRefusesWhatDoesNotFit) {
    char buf[8];
    EXPECT_EQ(vanta::SNPrintf(buf, sizeof(buf), "%s", "123456789012"), 0);
    EXPECT_STREQ(buf, "");
    // Seven characters and the terminator fill the 8 bytes exactly; one more character is refused,
    // not truncated.
    EXPECT_EQ(vanta::SNPrintf(buf, sizeof(buf), "%s", "1234567"), 7);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(vanta::SNPrintf(buf, sizeof(buf), "%s", "12345678"), 0);
}

TEST(StrFuncs, WideFormatting) {
    char16_t buf[64];
    EXPECT_EQ(vanta::SNWPrintf(buf, 64, u"%d|%5s|%-3c|%x", -12, u"ab", u'\x3042', 255), 16);
    EXPECT_EQ(std::u16string(buf), u"-12|   ab|\x3042  |ff");
    // In a wide format S and hs take code page 932 text, so the two bytes 82 A0 count as one of
    // the 8 units.
    EXPECT_EQ(vanta::SNWPrintf(buf, 64, u"%S|%hs|%ls|%.2s", "\x82\xA0", "k", u"w", u"xyz"), 8);
    EXPECT_EQ(std::u16string(buf), u"\x3042|k|w|xy");
    EXPECT_EQ(vanta::SNWPrintf(buf, 64, u"%05.1f%%%I64d %lld %zu", 3.14159, 1LL << 40, -5LL, size_t{7}),
              24);
    EXPECT_EQ(std::u16string(buf), u"003.1%1099511627776 -5 7");
    // Four characters need a fifth unit for the terminator, so the call fails and leaves an empty
    // text.
    EXPECT_EQ(vanta::SNWPrintf(buf, 4, u"%s", u"abcd"), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(vanta::SNWPrintf(buf, 64, u"%s", static_cast<const char16_t*>(nullptr)), 6);
    EXPECT_EQ(vanta::SNWPrintf(buf, 64, u"a%"), 1);  // a broken conversion ends the text
}

TEST(StrFuncs, WideFormatFieldsTooLongToReadAreCapped) {
    // Widths and precisions whose digits would overflow an int are capped
    // at 4096 characters while they are read.
    const char16_t* formats[] = {u"%99999999999999999999d", u"%.99999999999999999999d", u"%4097d"};
    for (size_t i = 0; i < std::size(formats); ++i) {
        const std::u16string out = Wide(formats[i], 7);
        ASSERT_EQ(out.size(), 4096u) << i;
        EXPECT_EQ(out.back(), u'7') << i;
    }
}

TEST(StrFuncs, WideFileOutputIsUtf16LE) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vanta::SNWPrintf(nullptr, 0, u"x"), 0);
    auto write = [f](const char16_t* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        int n = vanta::VFWPrintf(f, fmt, args);
        va_end(args);
        return n;
    };
    EXPECT_EQ(write(u"%s%d", u"\x3042", 7), 2);
    std::rewind(f);
    unsigned char bytes[8] = {};
    // Asking for 8 bytes and getting 4 shows that neither a byte order mark nor a terminator is
    // written.
    EXPECT_EQ(std::fread(bytes, 1, sizeof(bytes), f), 4u);
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes[1], 0x30);
    EXPECT_EQ(bytes[2], '7');
    EXPECT_EQ(bytes[3], 0);
    std::fclose(f);
}

}  // namespace
