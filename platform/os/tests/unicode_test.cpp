/*
 * Pins down the conversions between UTF-8 and UTF-16 for well-formed text, ill-formed text and
 * lossless escaping. Besides the converted text, the tests check how many faults were counted, and
 * they send byte strings through both directions to prove that escaping loses nothing.
 */
#include "platform/os/unicode.h"

#include <gtest/gtest.h>

namespace {

using platform::InvalidInput;

// The texts are string objects with a length, so a case can contain a zero character.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string expected;
    size_t invalid;
};

TEST(Utf8ToUtf16, DecodesWellFormedAndReplacesEachIllFormedSubpart) {
    // An ill-formed start that could still have become a character is replaced as one: F0 9F 98
    // before A gives a single U+FFFD. ED A0 80 gives three, since A0 may not follow ED and each
    // byte then fails alone. Literals are split after an escape such as \x80 because a following
    // hex digit would be read as part of it.
    const DecodeCase cases[] = {
        {"ascii", "Ab1", u"Ab1", 0},
        {"two three four bytes", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", u"\u00E9\u3042\U0001F600", 0},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), 0},
        {"lone continuation", "a\x80" "b", u"a\uFFFDb", 1},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", 2},
        {"surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"truncated at end", "a\xE3\x81", u"a\uFFFD", 1},
        {"truncated before ascii", "\xF0\x9F\x98" "A", u"\uFFFDA", 1},
        {"invalid bytes FE FF", "\xFE\xFF", u"\uFFFD\uFFFD", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Utf16Conversion result = platform::Utf8ToUtf16(c.bytes);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.invalid, c.invalid);
    }
}

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(platform::Utf16ToUtf8(u"A\u00E9\u3042\U0001F600").text, "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");

    std::u16string lone{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    platform::Utf8Conversion result = platform::Utf16ToUtf8(lone);
    EXPECT_EQ(result.text, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(result.invalid, 2u);
}

TEST(Utf8Escape, EveryByteStringSurvivesTheRoundTrip) {
    std::string all;
    // All 256 byte values in ascending order also put lead bytes next to bytes that cannot follow
    // them.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string samples[] = {all, "\xED\xA0\x80\xC3", "ok \xE3\x81\x82 then \xFF", "\xF0\x9F\x98"};
    for (const auto& bytes : samples) {
        platform::Utf16Conversion wide = platform::Utf8ToUtf16(bytes, InvalidInput::Escape);
        // Both directions need Escape mode; with Replace on the way back the escapes would become
        // U+FFFD.
        EXPECT_EQ(platform::Utf16ToUtf8(wide.text, InvalidInput::Escape).text, bytes);
    }
    // Escapes are lone surrogates; well-formed text is decoded as usual.
    EXPECT_EQ(platform::Utf8ToUtf16("a\xFF\xC3\xA9", InvalidInput::Escape).text, u"a\xDCFF\u00E9");
    // A lone surrogate that is no escape is still replaced.
    std::u16string high{char16_t(0xD801)};
    // U+D801 lies outside DC80 to DCFF, the units that stand for escaped bytes.
    EXPECT_EQ(platform::Utf16ToUtf8(high, InvalidInput::Escape).text, "\xEF\xBF\xBD");
}

}  // namespace
