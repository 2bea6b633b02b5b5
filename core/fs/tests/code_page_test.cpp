/*
 * Checks the text conversions by measuring, converting and comparing, with separate cases for
 * short destinations, null sources and broken input. The client code page is a process-wide
 * setting, so the test that switches it puts 932 back at its end. For page 932 the client's
 * conversion is compared with the platform's over single bytes, byte pairs and a mixed text.
 */
#include "core/fs/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/code_page.h"

namespace {

// Asks for the size first, then converts into exactly that much room. The '#' filling makes a
// missing terminator visible, and "<fail>" turns a failed conversion into an ordinary mismatch in
// the caller's comparison.
std::u16string ToWide(int (*conv)(const char*, char16_t*, int), const char* s) {
    const int n = conv(s, nullptr, 0);
    if (n <= 0) return u"<fail>";
    std::u16string out(static_cast<size_t>(n), u'#');
    EXPECT_EQ(conv(s, out.data(), n), n);
    EXPECT_EQ(out.back(), 0);
    out.pop_back();
    return out;
}

// The same conversion into a destination with room to spare.
std::u16string ToWideRoomy(int (*conv)(const char*, char16_t*, int), const char* s) {
    // Far more than the short texts passed here need, so the capacity differs from the size that
    // is returned.
    char16_t out[64];
    const int n = conv(s, out, 64);
    if (n <= 0) return u"<fail>";
    EXPECT_EQ(out[n - 1], 0);
    return std::u16string(out, static_cast<size_t>(n - 1));
}

std::string ToNarrow(int (*conv)(const char16_t*, char*, int), const char16_t* s) {
    const int n = conv(s, nullptr, 0);
    if (n <= 0) return "<fail>";
    std::string out(static_cast<size_t>(n), '#');
    EXPECT_EQ(conv(s, out.data(), n), n);
    // Drops the terminator, which the returned count includes.
    out.pop_back();
    return out;
}

TEST(CodePage, Utf8ToWideTurnsWaveDashesIntoFullwidthTildes) {
    EXPECT_EQ(ToWide(Utf8ToWide, "\xE3\x80\x9C"), u"\uFF5E");
    // The last character lies above U+FFFF, so the wide text holds it as a surrogate pair.
    EXPECT_EQ(ToWide(Utf8ToWide, "a\xE3\x81\x82\xF0\x9F\x98\x80"), u"a\u3042\U0001F600");
    // Broken input becomes U+FFFD per broken sequence.
    EXPECT_EQ(ToWide(Utf8ToWide, "\xFF" "a\xE3\x81" "b\xED\xA0\x80"), u"\uFFFDa\uFFFDb\uFFFD\uFFFD\uFFFD");
}

TEST(CodePage, WideToUtf8) {
    EXPECT_EQ(ToNarrow(WideToUtf8, u"A\u00E9\u3042\U0001F600"), "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(ToNarrow(WideToUtf8, lone), "x\xEF\xBF\xBDy");
    EXPECT_EQ(ToNarrow(WideToAnsi, u"data/\u3042.vra"), "data/\xE3\x81\x82.vra");
}

TEST(CodePage, ResultsCountTheTerminatorAndRefuseShortDestinations) {
    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    // "abc" and its terminator fill the four units exactly; "abcd" needs five and is refused.
    EXPECT_EQ(Utf8ToWide("abc", wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(Utf8ToWide("abcd", wide, 4), 0);
    EXPECT_EQ(Utf8ToWide(nullptr, wide, 4), 0);
    // An empty text still succeeds with 1, its terminator, which keeps it apart from the failure
    // value 0.
    EXPECT_EQ(Utf8ToWide("", wide, 4), 1);
    char narrow[3];
    EXPECT_EQ(WideToUtf8(u"\u3042", narrow, 3), 0);  // three bytes and a terminator
    EXPECT_EQ(WideToUtf8(nullptr, narrow, 3), 0);
}

TEST(CodePage, ClientCodePageFollowsTheSetting) {
    // Expects the default, so it relies on no earlier test having left another page set.
    EXPECT_EQ(GetClientCodePage(), 932u);
    // Covers all three widths of source: plain ASCII, the two-byte pair 82 A0 and the single byte
    // B1, a halfwidth katakana.
    EXPECT_EQ(ToWide(ClientCodePageToWide, "A\x82\xA0\xB1"), u"A\u3042\uFF71");
    SetClientCodePage(65001);
    EXPECT_EQ(ToWide(ClientCodePageToWide, "A\xE3\x81\x82"), u"A\u3042");
    SetClientCodePage(1);  // not a code page this client knows
    char16_t out[8];
    EXPECT_EQ(ClientCodePageToWide("A", out, 8), 0);
    SetClientCodePage(1252);
    EXPECT_EQ(ToWide(ClientCodePageToWide, "caf\xE9"), u"caf\u00E9");
    // The setting outlives the test, so the default is put back.
    SetClientCodePage(932);
}

// The client's own 932 tables serve the texts they fully map; each character
// they take must convert exactly as the system converter does, and a byte
// they do not take must leave the whole text to it.
TEST(CodePage, Cp932ThroughTheTablesMatchesTheSystemConverter) {
    SetClientCodePage(932);
    auto system = [](const std::string& bytes) { return platform::MultiByteToWide(932, bytes).text; };
    // Both loops start at 1 because a zero byte would end the text. That gives 255 single bytes
    // and 255 * 255 = 65025 pairs.
    for (int lead = 1; lead < 256; ++lead) {
        const std::string single(1, static_cast<char>(lead));
        ASSERT_EQ(ToWide(ClientCodePageToWide, single.c_str()), system(single)) << lead;
        for (int trail = 1; trail < 256; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            // Pairs are tried whether or not the first byte is a lead byte, so two single
            // characters and broken pairs are compared as well.
            ASSERT_EQ(ToWide(ClientCodePageToWide, pair.c_str()), system(pair)) << lead << " " << trail;
            ASSERT_EQ(ToWideRoomy(ClientCodePageToWide, pair.c_str()), system(pair)) << lead << " " << trail;
        }
    }
    // A mix of taken and untaken characters.
    const std::string mixed = "ok \x82\xa0 \x80 \xa0 \xfd \x81";
    // The text ends in 0x81, a lead byte with no trail byte after it.
    EXPECT_EQ(ToWide(ClientCodePageToWide, mixed.c_str()), system(mixed));
    EXPECT_EQ(ToWideRoomy(ClientCodePageToWide, mixed.c_str()), system(mixed));
}

TEST(CodePage, CountUtf8CharsByKind) {
    // 0x41 is the single byte, 0xE3 the lead byte and 0xFF the invalid one; 0x81 and 0x82 continue
    // the character and count nothing. Characters are therefore 1 + 1 = 2.
    const CountUtf8Result r = CountUtf8Chars("\x41\xE3\x81\x82\xFF");
    EXPECT_EQ(r.characters, 2u);
    EXPECT_EQ(r.single_bytes, 1u);
    EXPECT_EQ(r.lead_bytes, 1u);
    EXPECT_EQ(r.invalid, 1u);
    const CountUtf8Result none = CountUtf8Chars(nullptr);
    EXPECT_EQ(none.characters + none.invalid, 0u);
}

}  // namespace
