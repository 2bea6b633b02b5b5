/*
 * Builds a small PNG in memory without a compression library. RealmEmblemPng generates the pixel
 * rows, StoredZlib wraps them in stored blocks, and PutPngChunk frames the result with its length
 * and checksum. The helpers append to a growing string, so the order of the calls is the byte
 * order of the image.
 */
#include "tools/realm/emblem_image.h"

#include <algorithm>
#include <array>
#include <vector>

namespace realm {

namespace {

// Bitwise CRC-32 through a table built on the first call. Bytes are cast to unsigned before
// indexing, since a negative char would spoil the index.
uint32_t PngCrc(const std::string& bytes, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutPngChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written: the CRC covers the type and the data, not the length.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian32(out, PngCrc(out, start));
}

// The rows (each led by filter byte 0) as a zlib stream of stored blocks.
std::string StoredZlib(const std::string& raw) {
    std::string out("\x78\x01", 2);
    size_t at = 0;
    // Runs at least once, so empty rows still yield a final block. A block's length has 16 bits,
    // hence the 65535 cap.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        // The length's complement follows it, low byte first: 2328 bytes give 18 09 E7 F6.
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the raw rows, excluding block headers, stored high byte first unlike the
    // lengths.
    uint32_t a = 1, b = 0;
    for (char ch : raw) {
        a = (a + static_cast<uint8_t>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(out, b << 16 | a);
    return out;
}

}  // namespace

std::string RealmEmblemPng(uint32_t argb) {
    constexpr uint32_t side = kRealmEmblemSide;
    std::string rows;
    for (uint32_t y = 0; y < side; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < side; ++x) {
            const uint32_t c = (x == side / 2 || y == side / 2) ? 0xFFFFFFFFu : argb;
            rows.push_back(static_cast<char>((c >> 16) & 0xFF));
            rows.push_back(static_cast<char>((c >> 8) & 0xFF));
            rows.push_back(static_cast<char>(c & 0xFF));
            rows.push_back(static_cast<char>(c >> 24));
        }
    }
    std::string header;
    PutBigEndian32(header, side);
    PutBigEndian32(header, side);
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string png("\x89PNG\r\n\x1A\n", 8);
    PutPngChunk(png, "IHDR", header);
    PutPngChunk(png, "IDAT", StoredZlib(rows));
    PutPngChunk(png, "IEND", "");
    return png;
}

}  // namespace realm
