/*
 * Checks conversion between code page bytes and UTF-16 in both directions. The tables cover clean
 * round trips, bad bytes, and characters a page lacks, comparing the text and mostly the count of
 * replacements too. The remaining tests cover text longer than the converter's buffer and page
 * numbers that are not supported.
 */
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

namespace {

using platform::MultiByteToWide;
using platform::WideToMultiByte;

struct PageCase {
    const char* name;
    platform::CodePage page;
    // A plain literal ends at its first zero byte, so the UTF-16LE cases build this string with an
    // explicit length.
    std::string bytes;
    std::u16string text;
};

// Each row must convert exactly in both directions with nothing replaced, so it may hold only
// characters with a single agreed encoding in its page.
TEST(CodePage, ConvertsBothWaysInEveryPage) {
    const PageCase cases[] = {
        {"932 kana and kanji", platform::kCodePage932, "A\x82\xA0\xB1\x93\x8C\x8B\x9E", u"A\u3042\uFF71\u6771\u4EAC"},
        {"932 backslash and tilde stay ASCII", platform::kCodePage932, "\\~", u"\\~"},
        {"932 NEC row 13", platform::kCodePage932, "\x87\x40", u"\u2460"},
        {"1252 euro and accents", platform::kCodePage1252, "\x80\xE9\xFC", u"\u20AC\u00E9\u00FC"},
        {"utf-8", platform::kCodePageUtf8, "\xE3\x81\x82\xF0\x9F\x98\x80", u"\u3042\U0001F600"},
        {"ansi is utf-8", platform::kCodePageAnsi, "/home/\xC3\xA9l\xC3\xA8ve/vyr", u"/home/\u00E9l\u00E8ve/vyr"},
        {"utf-16le", platform::kCodePageUtf16Le, std::string("A\0\x42\x30", 4), u"A\u3042"},
        {"empty", platform::kCodePage932, "", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WideText wide = MultiByteToWide(c.page, c.bytes);
        EXPECT_TRUE(wide.supported);
        EXPECT_EQ(wide.text, c.text);
        EXPECT_EQ(wide.replaced, 0u);
        platform::NarrowText narrow = WideToMultiByte(c.page, c.text);
        EXPECT_TRUE(narrow.supported);
        EXPECT_EQ(narrow.text, c.bytes);
        EXPECT_EQ(narrow.replaced, 0u);
    }
}

TEST(CodePage, InvalidBytesBecomeReplacementCharactersAndAreCounted) {
    // Some literals are split in two because a hex escape would take a following digit such as B
    // as part of itself. In the first row only the lead byte 0x82 is replaced, so the space after
    // it survives. In the second the input ends inside a character, and what is left becomes one
    // replacement.
    const PageCase cases[] = {
        {"932 lead byte without trail", platform::kCodePage932, "A\x82\x20" "B", u"A\uFFFD B"},
        {"932 cut at the end", platform::kCodePage932, "AB\x82", u"AB\uFFFD"},
        {"932 unassigned lead", platform::kCodePage932, "\xFD" "A", u"\uFFFDA"},
        {"utf-8 stray byte", platform::kCodePageUtf8, "a\xFF" "b", u"a\uFFFDb"},
        {"utf-16le odd byte", platform::kCodePageUtf16Le, std::string("A\0B", 3), u"A\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WideText wide = MultiByteToWide(c.page, c.bytes);
        EXPECT_EQ(wide.text, c.text);
        // Every row holds exactly one fault, so a higher count would mean that a single bad
        // sequence was replaced more than once.
        EXPECT_EQ(wide.replaced, 1u);
    }
}

// A surrogate pair takes four bytes of UTF-16 but must give one question mark, not two. A lone
// surrogate is '?' in page 932, while UTF-8 can hold U+FFFD and writes it as EF BF BD.
TEST(CodePage, CharactersThePageLacksBecomeQuestionMarks) {
    std::u16string loneSurrogate{u'a', char16_t(0xD800), u'b'};
    struct Case {
        platform::CodePage page;
        std::u16string text;
        std::string bytes;
        size_t replaced;
    } cases[] = {
        {platform::kCodePage932, u"\u20AC\u3042", "?\x82\xA0", 1},
        {platform::kCodePage932, u"x\U0001F600y", "x?y", 1},  // a pair is one character
        {platform::kCodePage1252, u"\u3042\u00E9", "?\xE9", 1},
        {platform::kCodePage932, loneSurrogate, "a?b", 1},
        {platform::kCodePageUtf8, loneSurrogate, "a\xEF\xBF\xBD" "b", 1},
    };
    for (const auto& c : cases) {
        platform::NarrowText narrow = WideToMultiByte(c.page, c.text);
        EXPECT_EQ(narrow.text, c.bytes);
        EXPECT_EQ(narrow.replaced, c.replaced);
    }
}

// The converter collects output in pieces of 4096 bytes. Here it produces 20000 bytes of UTF-16
// one way and 15000 bytes the other, so several pieces must join without loss. In page 932 the
// repeating group is 3 bytes, which does not divide 4096, so a two-byte character falls across the
// first boundary.
TEST(CodePage, LongTextsCrossTheConvertersChunks) {
    std::u16string text;
    std::string bytes;
    for (int i = 0; i < 5000; ++i) {
        text += u"\u3042a";
        bytes += "\x82\xA0" "a";
    }
    EXPECT_EQ(MultiByteToWide(platform::kCodePage932, bytes).text, text);
    EXPECT_EQ(WideToMultiByte(platform::kCodePage932, text).text, bytes);
}

TEST(CodePage, UnknownPagesAreReportedNotGuessed) {
    EXPECT_EQ(platform::AnsiCodePage(), platform::kCodePageUtf8);
    EXPECT_EQ(platform::ResolveCodePage(platform::kCodePageAnsi), platform::kCodePageUtf8);
    // Pages 0, 1200 and 65001 are answered without iconv; the others pass only if the system's
    // iconv knows them.
    for (platform::CodePage page : {932u, 1252u, 936u, 949u, 950u, 0u, 1200u, 65001u}) {
        EXPECT_TRUE(platform::IsCodePageSupported(page)) << page;
    }
    EXPECT_FALSE(platform::IsCodePageSupported(12345));
    // Even plain ASCII is not passed through for an unknown page: the text stays empty and
    // supported is false.
    platform::WideText wide = MultiByteToWide(12345, "abc");
    EXPECT_FALSE(wide.supported);
    EXPECT_TRUE(wide.text.empty());
    EXPECT_FALSE(WideToMultiByte(12345, u"abc").supported);
}

}  // namespace
