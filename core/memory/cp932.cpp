/*
 * Builds two direct lookup tables from the raw mapping data on first use and converts text through
 * them in both directions. The decode table is filled first, then inverted by Rank to give the
 * encode table, and the extra pairs are laid over the result. Both converters share one pattern:
 * walk the input, count the output, and write only when a usable buffer was given.
 */
#include "core/memory/cp932.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "core/memory/cp932_table.h"

namespace {

constexpr char16_t kFullwidthQuestionMark = 0xFF1F;

// Closes the gap between the two lead ranges: 0x9F gives row 30, 0xE0 row 31 and 0xFC row 59.
int LeadIndex(uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// Preference among several codes of one character: single bytes, the JIS
// rows, NEC row 13, the IBM extension, the NEC-selected IBM extension, the
// user-defined area.
int Rank(uint16_t code) {
    if (code < 0x100) return 0;
    if (code >= 0x8740 && code <= 0x879C) return 2;
    if (code >= 0xFA40 && code <= 0xFC4B) return 3;
    if (code >= 0xED40 && code <= 0xEEFC) return 4;
    if (code >= 0xF040 && code <= 0xF9FC) return 5;
    return 1;
}

struct Tables {
    uint16_t toUnicode[65536] = {};
    uint16_t fromUnicode[65536] = {};

    Tables() {
        for (int b = 0; b < 256; ++b) toUnicode[b] = cp932::kSingleByte[b];
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932LeadByte(static_cast<uint8_t>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFF; ++trail)
                toUnicode[lead << 8 | trail] =
                    cp932::kDoubleByte[LeadIndex(static_cast<uint8_t>(lead))][trail - 0x40];
        }
        uint8_t rank[65536];
        // 99 is worse than any value Rank returns, so the first code found for a unit is always
        // taken.
        std::fill(std::begin(rank), std::end(rank), uint8_t{99});
        for (uint32_t code = 1; code < 65536; ++code) {
            uint16_t unit = toUnicode[code];
            if (unit == 0) continue;
            // The decode rows also cover trail bytes such as 0x7F and 0xFD; codes with those are
            // not legal and must not be produced when encoding.
            if (code >= 0x100 && !IsCp932DoubleByte(code)) continue;
            int r = Rank(static_cast<uint16_t>(code));
            if (r < rank[unit]) {  // codes rise, so the first of a rank is the lowest
                rank[unit] = static_cast<uint8_t>(r);
                fromUnicode[unit] = static_cast<uint16_t>(code);
            }
        }
        // The extras come last because they must override what the inversion chose.
        for (size_t i = 0; i < cp932::kEncodeExtraCount; ++i)
            fromUnicode[cp932::kEncodeExtra[i].unit] = cp932::kEncodeExtra[i].code;
    }
};

const Tables& GetTables() {
    // The tables take 256 KB, so they live on the heap; the static local makes their construction
    // happen once, even with concurrent first calls.
    static const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
    return *tables;
}

}  // namespace

bool IsCp932DoubleByte(uint32_t value) {
    return value <= 0xFFFF && IsCp932LeadByte(static_cast<uint8_t>(value >> 8)) &&
           IsCp932TrailByte(static_cast<uint8_t>(value));
}

const uint16_t* Cp932ToUtf16Table() { return GetTables().toUnicode; }
const uint16_t* Utf16ToCp932Table() { return GetTables().fromUnicode; }

int ConvertCp932ToUtf16(const char* text, int length, char16_t* output, int capacity) {
    if (text == nullptr) return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t n = length < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(length);
    const bool write = output != nullptr && capacity > 0;
    const uint16_t* table = write ? Cp932ToUtf16Table() : nullptr;
    int count = 0;
    size_t i = 0;
    while (i < n) {
        uint8_t b0 = bytes[i];
        // A lead byte at the very end is paired with 0, which is no trail byte, so conversion
        // stops before it: 0x41 0x82 yields one unit.
        uint8_t b1 = i + 1 < n ? bytes[i + 1] : 0;
        size_t step;
        if (b0 <= 0x7F || (b0 >= 0xA1 && b0 <= 0xDF)) {
            step = 1;
        } else if (IsCp932LeadByte(b0) && IsCp932TrailByte(b1)) {
            step = 2;
        } else {
            break;
        }
        if (write) {
            if (capacity < count + 1) return -1;
            char16_t unit = step == 1 ? table[b0] : table[b0 << 8 | b1];
            // A legal code without a character still yields one unit, so the count matches a
            // counting-only call, which never looks at the table.
            if (unit == 0 && b0 != 0) unit = kFullwidthQuestionMark;
            output[count] = unit;
        }
        ++count;
        i += step;
    }
    if (write && count < capacity) output[count] = 0;
    return count;
}

int ConvertUtf16ToCp932(const char16_t* text, int length, char* output, int capacity) {
    if (text == nullptr) return -1;
    size_t n = length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(length);
    const uint16_t* table = Utf16ToCp932Table();
    const bool write = output != nullptr && capacity > 0;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        char16_t unit = text[i];
        uint16_t code = table[unit];
        // An unmapped unit has code 0 and so counts as one byte, the size of the '?' or terminator
        // written for it.
        int size = code >= 0x100 ? 2 : 1;
        if (count > INT_MAX - size) return -1;
        if (write) {
            // A double-byte character is never split: with a capacity of 3, a second one would
            // need 4 bytes, so the call fails with the first already written.
            if (count + size > capacity) return -1;
            if (code == 0) {
                output[count] = unit == 0 ? '\0' : '?';
            } else if (size == 2) {
                output[count] = static_cast<char>(code >> 8);
                output[count + 1] = static_cast<char>(code & 0xFF);
            } else {
                output[count] = static_cast<char>(code);
            }
        }
        count += size;
    }
    if (write && count < capacity) output[count] = 0;
    return count;
}
