#include "core/memory/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/code_page.h"

namespace {

std::u16string Decode(const std::string& bytes, int capacity = 64, int* result = nullptr) {
    std::u16string out(static_cast<size_t>(capacity), u'#');
    int n = ConvertCp932ToUtf16(bytes.data(), static_cast<int>(bytes.size()), out.data(), capacity);
    if (result != nullptr) *result = n;
    return n < 0 ? u"" : out.substr(0, static_cast<size_t>(n));
}

std::string Encode(const std::u16string& text) {
    std::string out(64, '#');
    int n = ConvertUtf16ToCp932(text.data(), static_cast<int>(text.size()), out.data(), 64);
    return n < 0 ? "<fail>" : out.substr(0, static_cast<size_t>(n));
}

TEST(Cp932, DecodeWalk) {
    struct Case {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"\x41\x82\xA0\xB1", u"A\x3042\xFF71"},
        {"\x41\x85\x40\x42", u"A\xFF1F" u"B"},  // 0x8540 holds no character
        {"\x41\x80\x42", u"A"},                 // 0x80 ends the walk
        {"\x41\x81\x20", u"A"},                 // a lead byte without a trail byte
        {"\x41\x81", u"A"},                     // a lead byte at the end
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xA0", u""},
        {"\xFD", u""},
        {"\xDF\x7E\x5C", u"\xFF9F~\\"},
    };
    for (const Case& c : cases) {
        int n = 0;
        EXPECT_EQ(Decode(c.bytes, 64, &n), c.units) << c.bytes;
        EXPECT_EQ(ConvertCp932ToUtf16(c.bytes.data(), int(c.bytes.size()), nullptr, 0), n) << c.bytes;
    }
    int result = 0;
    Decode("\x41\x82\xA0\xB1", 2, &result);
    EXPECT_EQ(result, -1);
    Decode("\x41\x82\xA0\xB1", 3, &result);
    EXPECT_EQ(result, 3);  // fits, without room for a terminator
    EXPECT_EQ(ConvertCp932ToUtf16(nullptr, -1, nullptr, 0), -1);
    char16_t out[8];
    EXPECT_EQ(ConvertCp932ToUtf16("\x82\xA0z", -1, out, 8), 2);
    EXPECT_EQ(out[2], 0);
}

TEST(Cp932, EncodeWithBestFitAndDuplicates) {
    struct Case {
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {u"\x3042", "\x82\xA0"},
        {u"\x00A5", "\x5C"},       // best fit
        {u"\x203E", "\x7E"},       // best fit
        {u"\x00AC", "\x81\xCA"},   // best fit
        {u"\x20AC", "?"},          // no mapping
        {u"\xD800", "?"},          // a lone surrogate
        {u"\x2170", "\xFA\x40"},   // held at 0xEEEF and 0xFA40
        {u"\x7E8A", "\xFA\x5C"},   // held at 0xED40 and 0xFA5C
        {u"\x2160", "\x87\x54"},   // NEC row 13 before the IBM extension
        {u"\xFFE2", "\x81\xCA"},   // JIS row before both extensions
        {u"\xE000", "\xF0\x40"},   // user-defined area
        {u"\xFF71", "\xB1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.units), c.bytes) << int(c.units[0]);
        EXPECT_EQ(ConvertUtf16ToCp932(c.units.data(), int(c.units.size()), nullptr, 0), int(c.bytes.size()));
    }
    char out[4];
    EXPECT_EQ(ConvertUtf16ToCp932(u"\x3042\x3042", -1, out, 3), -1);
    EXPECT_EQ(ConvertUtf16ToCp932(u"\x3042" u"a", -1, out, 4), 3);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(ConvertUtf16ToCp932(nullptr, -1, out, 4), -1);
    const char16_t withZero[] = {u'a', 0, u'b'};
    EXPECT_EQ(ConvertUtf16ToCp932(withZero, 3, out, 4), 3);
    EXPECT_EQ(std::string(out, 3), std::string("a\0b", 3));
}

// Where the client's conversion and the C library's CP932 (through the
// platform's iconv conversion) part ways: the client never refuses a text.
TEST(Cp932, DifferencesFromIconv) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string client;  // what the client's conversion gives
        size_t iconvReplaced;   // what iconv could not convert
    } decodes[] = {
        {"unassigned double-byte code", "\x85\x40", u"\xFF1F", 1},
        {"lone lead byte at the end", "a\x81", u"a", 1},
        {"single byte 0x80", "a\x80z", u"a", 1},
        {"single byte 0xA0", "a\xA0z", u"a", 1},
        {"single byte 0xFF", "a\xFFz", u"a", 1},
    };
    for (const auto& c : decodes) {
        EXPECT_EQ(Decode(c.bytes), c.client) << c.what;
        EXPECT_EQ(platform::MultiByteToWide(platform::kCodePage932, c.bytes).replaced, c.iconvReplaced)
            << c.what;
    }
    struct EncodeCase {
        const char* what;
        std::u16string units;
        std::string client;
    } encodes[] = {
        {"euro sign", u"\x20AC", "?"},
        {"lone surrogate", u"\xDC00", "?"},
        {"emoji pair", u"\xD83D\xDE00", "??"},
    };
    for (const auto& c : encodes) {
        EXPECT_EQ(Encode(c.units), c.client) << c.what;
        EXPECT_GT(platform::WideToMultiByte(platform::kCodePage932, c.units).replaced, 0u) << c.what;
    }
}

// Every code the client decodes agrees with the C library's CP932, and every
// code iconv refuses is a U+FF1F for the client.
TEST(Cp932, DecodeTableAgreesWithIconvEverywhereElse) {
    const uint16_t* table = Cp932ToUtf16Table();
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsCp932TrailByte(static_cast<uint8_t>(trail))) continue;
            std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            platform::WideText ref = platform::MultiByteToWide(platform::kCodePage932, code);
            uint16_t expected = ref.replaced == 0 && ref.text.size() == 1 ? ref.text[0] : 0;
            ASSERT_EQ(table[lead << 8 | trail], expected) << std::hex << lead << trail;
        }
    }
    for (int b = 0; b < 0x100; ++b) {
        if (b == 0x80 || b == 0xA0 || b >= 0xFD || IsCp932LeadByte(static_cast<uint8_t>(b))) continue;
        EXPECT_NE(table[b] == 0, b != 0) << b;
    }
}

// Encoding agrees with iconv for every unit iconv can convert, and every
// decoded character encodes back to a code that decodes to it.
TEST(Cp932, EncodeTableAgreesWithIconvAndRoundTrips) {
    const uint16_t* from = Utf16ToCp932Table();
    const uint16_t* to = Cp932ToUtf16Table();
    // Only the best-fit characters encode to a code that decodes to another one.
    std::vector<uint32_t> bestFit;
    for (uint32_t unit = 1; unit < 0x10000; ++unit)
        if (from[unit] != 0 && to[from[unit]] != unit) bestFit.push_back(unit);
    EXPECT_EQ(bestFit, (std::vector<uint32_t>{0xA2, 0xA3, 0xA5, 0xAC, 0x2014, 0x2016, 0x203E, 0x2212, 0x301C}));
    for (uint32_t code = 1; code < 0x10000; ++code) {
        uint16_t unit = to[code];
        if (unit == 0 || (code >= 0x100 && !IsCp932DoubleByte(code))) continue;
        ASSERT_EQ(to[from[unit]], unit) << std::hex << code;
    }
    for (uint32_t unit = 0x20; unit < 0x3100; unit += 7) {  // a sample across the mapped blocks
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        std::u16string text(1, static_cast<char16_t>(unit));
        platform::NarrowText ref = platform::WideToMultiByte(platform::kCodePage932, text);
        if (ref.replaced != 0) {
            EXPECT_EQ(from[unit], 0) << std::hex << unit;
            continue;
        }
        uint16_t expected = ref.text.size() == 1 ? static_cast<uint8_t>(ref.text[0])
                                                 : static_cast<uint16_t>(static_cast<uint8_t>(ref.text[0]) << 8 |
                                                                         static_cast<uint8_t>(ref.text[1]));
        EXPECT_EQ(from[unit], expected) << std::hex << unit;
    }
}

}  // namespace
