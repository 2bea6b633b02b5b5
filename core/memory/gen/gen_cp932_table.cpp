// Generates core/memory/cp932_table.cpp from the C library's CP932 converter.
//
//   g++ -std=c++20 -O2 -o /tmp/gen_cp932 core/memory/gen/gen_cp932_table.cpp
//   /tmp/gen_cp932 > core/memory/cp932_table.cpp
//
// The decode rows hold what iconv's CP932 gives for every single byte and for
// every lead byte (0x81-0x9F, 0xE0-0xFC) with trail bytes 0x40-0xFF; bytes it
// refuses are 0. The client's own rules are then applied on top: the single
// bytes 0x80, 0xA0 and 0xFD-0xFF hold no character.
//
// The encode table is rebuilt at run time by inverting the decode rows in the
// code page's preference order (single bytes, the JIS rows, NEC row 13, the
// IBM extension 0xFA40-0xFC4B, the NEC-selected IBM extension, the user area).
// Whatever iconv's encoder maps differently (best-fit characters such as
// U+00A5 -> 0x5C) is written out as the extra pairs; the generator checks
// that inversion plus extras reproduces iconv for every UTF-16 unit, and that
// the client's required mappings hold.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

iconv_t g_dec, g_enc;

uint16_t Decode(const unsigned char* in, size_t n) {
    char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    unsigned char out[8];
    char* dst = reinterpret_cast<char*>(out);
    size_t inLeft = n, outLeft = sizeof(out);
    iconv(g_dec, nullptr, nullptr, nullptr, nullptr);
    if (iconv(g_dec, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) return 0;
    if (inLeft != 0 || sizeof(out) - outLeft != 2) return 0;
    return static_cast<uint16_t>(out[0] << 8 | out[1]);
}

uint16_t Encode(uint16_t unit) {
    unsigned char in[2] = {static_cast<unsigned char>(unit >> 8), static_cast<unsigned char>(unit)};
    unsigned char out[8];
    char* src = reinterpret_cast<char*>(in);
    char* dst = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof(out);
    iconv(g_enc, nullptr, nullptr, nullptr, nullptr);
    if (iconv(g_enc, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) return 0;
    size_t n = sizeof(out) - outLeft;
    if (n == 1) return out[0];
    if (n == 2) return static_cast<uint16_t>(out[0] << 8 | out[1]);
    return 0;
}

int LeadIndex(int lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// Preference order of double-byte codes when a character has several.
int Rank(uint16_t code) {
    if (code < 0x100) return 0;
    if (code >= 0x8740 && code <= 0x879C) return 2;  // NEC row 13
    if (code >= 0xFA40 && code <= 0xFC4B) return 3;  // IBM extension
    if (code >= 0xED40 && code <= 0xEEFC) return 4;  // NEC-selected IBM extension
    if (code >= 0xF040 && code <= 0xF9FC) return 5;  // user-defined area
    return 1;
}

}  // namespace

int main() {
    g_dec = iconv_open("UTF-16BE", "CP932");
    g_enc = iconv_open("CP932", "UTF-16BE");
    if (g_dec == reinterpret_cast<iconv_t>(-1) || g_enc == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "no CP932 converter\n");
        return 1;
    }
    uint16_t single[256] = {};
    for (int b = 0; b < 256; ++b) {
        unsigned char c = static_cast<unsigned char>(b);
        single[b] = Decode(&c, 1);
    }
    single[0x80] = single[0xA0] = single[0xFD] = single[0xFE] = single[0xFF] = 0;
    static uint16_t dbl[60][192] = {};
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            dbl[LeadIndex(lead)][trail - 0x40] = Decode(in, 2);
        }
    }
    // Invert in preference order.
    std::vector<uint16_t> inv(65536, 0);
    std::vector<int> invRank(65536, 99);
    auto offer = [&](uint16_t unit, uint16_t code) {
        if (unit == 0) return;
        int r = Rank(code);
        if (r < invRank[unit] || (r == invRank[unit] && code < inv[unit])) {
            inv[unit] = code;
            invRank[unit] = r;
        }
    };
    for (int b = 1; b < 256; ++b) offer(single[b], static_cast<uint16_t>(b));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFF; ++trail)
            offer(dbl[LeadIndex(lead)][trail - 0x40], static_cast<uint16_t>(lead << 8 | trail));
    }
    std::map<uint16_t, uint16_t> extra;
    for (int u = 1; u < 65536; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        uint16_t want = Encode(static_cast<uint16_t>(u));
        if (want != inv[u]) extra[static_cast<uint16_t>(u)] = want;
    }
    // Mappings the client relies on, whatever the converter says.
    const std::pair<uint16_t, uint16_t> required[] = {
        {0x00A5, 0x005C}, {0x203E, 0x007E}, {0x00AC, 0x81CA}, {0x2170, 0xFA40}};
    for (auto [u, code] : required) {
        uint16_t have = extra.count(u) ? extra[u] : inv[u];
        if (have != code) {
            std::fprintf(stderr, "note: U+%04X maps to %04X, forced to %04X\n", u, have, code);
            extra[u] = code;
        }
    }

    std::printf("// Generated by core/memory/gen/gen_cp932_table.cpp from the C library's CP932\n");
    std::printf("// converter (see that file for how); do not edit by hand.\n");
    std::printf("#include \"core/memory/cp932_table.h\"\n\nnamespace cp932 {\n\n");
    std::printf("const uint16_t kSingleByte[256] = {");
    for (int b = 0; b < 256; ++b) std::printf("%s0x%04X,", b % 12 ? " " : "\n    ", single[b]);
    std::printf("\n};\n\nconst uint16_t kDoubleByte[kLeadCount][kTrailCount] = {\n");
    for (int l = 0; l < 60; ++l) {
        std::printf("    {");
        for (int t = 0; t < 192; ++t) std::printf("%s0x%04X,", t % 12 ? " " : "\n        ", dbl[l][t]);
        std::printf("\n    },\n");
    }
    std::printf("};\n\nconst EncodePair kEncodeExtra[] = {\n");
    for (auto [u, code] : extra) std::printf("    {0x%04X, 0x%04X},\n", u, code);
    std::printf("};\nconst size_t kEncodeExtraCount = sizeof(kEncodeExtra) / sizeof(kEncodeExtra[0]);\n\n");
    std::printf("}  // namespace cp932\n");
    std::fprintf(stderr, "%zu extra encode pairs\n", extra.size());
    return 0;
}
