/*
 * Folds width and case so that different spellings of the same letters compare equal. ToHalfWidth
 * and ToFullWidth walk the text and pass each character to AppendHalf or AppendFull, which try
 * ASCII arithmetic first, then the table of signs, then katakana, then Hangul, and copy what none
 * of them knows. A voiced katakana is one character in full width but a base and a mark in half
 * width, so the length of a text can change. NormaliseText chains the two with ToUpperCase in
 * between.
 */
#include "core/text/text_normalise.h"

#include <array>
#include <cstdint>

namespace {

// Full-width characters of the half-width katakana block U+FF61..U+FF9F.
constexpr std::array<char16_t, 63> kKatakana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
constexpr char16_t kHalfKatakanaFirst = 0xFF61;
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

// Compatibility Hangul letters of the half-width Hangul block U+FFA0..U+FFDC
// (0 where the block has no letter).
constexpr char16_t HangulFullOfHalf(char16_t c) {
    if (c == 0xFFA0) return 0x3164;
    // The letters lie in runs with gaps between them, so each run has its own offset; the vowels
    // come six at a time, with two unused codes after each six.
    if (c >= 0xFFA1 && c <= 0xFFBE) return static_cast<char16_t>(c - 0xFFA1 + 0x3131);
    if (c >= 0xFFC2 && c <= 0xFFC7) return static_cast<char16_t>(c - 0xFFC2 + 0x314F);
    if (c >= 0xFFCA && c <= 0xFFCF) return static_cast<char16_t>(c - 0xFFCA + 0x3155);
    if (c >= 0xFFD2 && c <= 0xFFD7) return static_cast<char16_t>(c - 0xFFD2 + 0x315B);
    if (c >= 0xFFDA && c <= 0xFFDC) return static_cast<char16_t>(c - 0xFFDA + 0x3161);
    return 0;
}

struct Pair {
    char16_t full;
    char16_t half;
};

// Signs with a width form outside the ranges handled by arithmetic.
constexpr std::array<Pair, 16> kSigns = {{
    {0x3000, 0x0020}, {0xFFE0, 0x00A2}, {0xFFE1, 0x00A3}, {0xFFE2, 0x00AC}, {0xFFE3, 0x00AF},
    {0xFFE4, 0x00A6}, {0xFFE5, 0x00A5}, {0xFFE6, 0x20A9}, {0xFF5F, 0x2985}, {0xFF60, 0x2986},
    {0x2502, 0xFFE8}, {0x2190, 0xFFE9}, {0x2191, 0xFFEA}, {0x2192, 0xFFEB}, {0x2193, 0xFFEC},
    {0x25A0, 0xFFED},
}};
constexpr Pair kWhiteCircle = {0x25CB, 0xFFEE};

// Half-width katakana index of a full-width katakana, or -1.
int KatakanaIndex(char16_t full) {
    for (size_t i = 0; i < kKatakana.size(); ++i)
        if (kKatakana[i] == full) return static_cast<int>(i);
    return -1;
}

// Voiced letters: base + 1 for KA..TO and HA..HO; semi-voiced: base + 2 for
// HA..HO; VU, VA and VO join other bases.
char16_t Voiced(char16_t base) {
    // Up to U+30C1 the unvoiced letters have odd codes: KA U+30AB gives GA U+30AC. The small TU at
    // U+30C3 shifts the parity, so TU, TE and TO are listed next by code.
    if (base >= 0x30AB && base <= 0x30C1 && (base & 1) != 0) return static_cast<char16_t>(base + 1);
    if (base == 0x30C4 || base == 0x30C6 || base == 0x30C8) return static_cast<char16_t>(base + 1);
    // This row comes in threes of plain, voiced and semi-voiced: HA U+30CF, BA U+30D0, PA U+30D1.
    if (base >= 0x30CF && base <= 0x30DB && (base - 0x30CF) % 3 == 0) return static_cast<char16_t>(base + 1);
    if (base == 0x30A6) return 0x30F4;
    if (base == 0x30EF) return 0x30F7;
    if (base == 0x30F2) return 0x30FA;
    return 0;
}

char16_t SemiVoiced(char16_t base) {
    if (base >= 0x30CF && base <= 0x30DB && (base - 0x30CF) % 3 == 0) return static_cast<char16_t>(base + 2);
    return 0;
}

// A voiced or semi-voiced katakana split into base and mark (0 when c is
// neither).
Pair SplitVoiced(char16_t c) {
    // Tries each possible base instead of keeping a reverse table. Bases without a voiced form
    // yield 0, so c must not be 0; the caller passes only U+3001 and up.
    for (char16_t base = 0x30A1; base <= 0x30FA; ++base) {
        if (Voiced(base) == c) return {base, 0x309B};
        if (SemiVoiced(base) == c) return {base, 0x309C};
    }
    return {0, 0};
}

void AppendHalf(std::u16string& out, char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        out.push_back(static_cast<char16_t>(c - 0xFF01 + 0x21));
        return;
    }
    for (const Pair& p : kSigns) {
        if (p.full == c) {
            out.push_back(p.half);
            return;
        }
    }
    if (c == kWhiteCircle.full) {
        out.push_back(kWhiteCircle.half);
        return;
    }
    // The range check spares other characters the table search. U+30AC is not in the table, so it
    // splits into U+30AB, index 21, giving U+FF76 and then the mark U+FF9E.
    if (c >= 0x3001 && c <= 0x30FC) {
        const int k = KatakanaIndex(c);
        if (k >= 0) {
            out.push_back(static_cast<char16_t>(kHalfKatakanaFirst + k));
            return;
        }
        const Pair split = SplitVoiced(c);
        if (split.full != 0) {
            out.push_back(static_cast<char16_t>(kHalfKatakanaFirst + KatakanaIndex(split.full)));
            out.push_back(split.half == 0x309B ? kHalfVoicedMark : kHalfSemiVoicedMark);
            return;
        }
    }
    if (c >= 0x3131 && c <= 0x3164) {
        // Gaps in the block yield 0, which cannot equal c here.
        for (char16_t h = 0xFFA0; h <= 0xFFDC; ++h) {
            if (HangulFullOfHalf(h) == c) {
                out.push_back(h);
                return;
            }
        }
    }
    out.push_back(c);
}

// Full-width form of c; next is the character after it (0 at the end). True
// when next was joined into the result.
bool AppendFull(std::u16string& out, char16_t c, char16_t next) {
    if (c == 0x20) {
        out.push_back(0x3000);
        return false;
    }
    if (c >= 0x21 && c <= 0x7E) {
        out.push_back(static_cast<char16_t>(c - 0x21 + 0xFF01));
        return false;
    }
    for (const Pair& p : kSigns) {
        if (p.half == c) {
            out.push_back(p.full);
            return false;
        }
    }
    if (c == kWhiteCircle.half) {
        out.push_back(kWhiteCircle.full);
        return false;
    }
    if (c >= kHalfKatakanaFirst && c <= kHalfSemiVoicedMark) {
        const char16_t full = kKatakana[static_cast<size_t>(c - kHalfKatakanaFirst)];
        // Joins only if the base has such a form: half-width KA with the voiced mark gives U+30AC,
        // while A with it gives plain U+30A2, and the mark is converted by itself in the next
        // pass.
        const char16_t joined = next == kHalfVoicedMark       ? Voiced(full)
                                : next == kHalfSemiVoicedMark ? SemiVoiced(full)
                                                              : 0;
        out.push_back(joined != 0 ? joined : full);
        return joined != 0;
    }
    const char16_t hangul = HangulFullOfHalf(c);
    out.push_back(hangul != 0 ? hangul : c);
    return false;
}

}  // namespace

std::u16string ToHalfWidth(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) AppendHalf(out, c);
    return out;
}

std::u16string ToFullWidth(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
        // A joined mark is already part of the letter, so it is stepped over.
        if (AppendFull(out, text[i], next)) ++i;
    }
    return out;
}

// Maps one code to one code, so a text keeps its length; letters outside the listed ranges, such
// as U+00DF, come back unchanged.
char16_t ToUpperChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c < 0xB5) return c;
    if (c == 0xB5) return 0x039C;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF) return 0x0178;
    // Must come before the next range, which would turn this letter into U+0130.
    if (c == 0x0131) return u'I';
    if (c >= 0x0100 && c <= 0x0137) return static_cast<char16_t>(c & ~1u);
    // Here the capitals have the odd codes, the reverse of the range before: U+013A becomes
    // U+0139.
    if (c >= 0x0139 && c <= 0x0148) return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
    if (c >= 0x014A && c <= 0x0177) return static_cast<char16_t>(c & ~1u);
    if (c >= 0x0179 && c <= 0x017E) return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
    if (c == 0x017F) return u'S';
    // Final sigma is left out because subtracting 0x20 would give U+03A2, which is no letter; it
    // shares its capital with the ordinary sigma.
    if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return static_cast<char16_t>(c - 0x20);
    if (c == 0x03C2) return 0x03A3;
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return static_cast<char16_t>(c - 0x25);
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return static_cast<char16_t>(c - 0x3F);
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
    return c;
}

std::u16string ToUpperCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = ToUpperChar(c);
    return out;
}

// Going through half width also unifies voiced katakana: U+30AC and the sequence U+30AB U+309B
// both become U+FF76 U+FF9E, and both end as U+30AC.
std::u16string NormaliseText(std::u16string_view text) { return ToFullWidth(ToUpperCase(ToHalfWidth(text))); }
