/*
 * Converts between UTF-8 and UTF-16 in one pass and never stops at bad input. Decoding classifies
 * the lead byte, measures how much of its sequence is well formed, then emits a character or
 * handles the fault. Encoding joins surrogate pairs before writing bytes. Both directions share
 * the escape base, so bytes escaped by one are restored by the other. The last two functions only
 * pack units into little-endian bytes and back.
 */
#include "platform/os/unicode.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Range of the second byte allowed after a lead byte; the rest of the
// continuation bytes are always 80..BF. Excludes overlong forms, surrogates
// and code points above U+10FFFF.
struct LeadInfo {
    int length;  // 0 for a byte that cannot start a sequence
    uint8_t secondMin;
    uint8_t secondMax;
};

// E0, ED, F0 and F4 have a narrower range for the second byte. The test for ED must come before
// the one for E1 to EF, which would also match it and let surrogates through. Bytes 80 to C1 and
// F5 to FF start nothing and end up with length 0.
LeadInfo Lead(uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void AppendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // For U+1F600 the rest is F600: its upper bits 3D give D83D and its lower ten bits 200
        // give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The lead byte takes the top bits and each later byte six more: U+3042 becomes E3 81 82. The
// caller must not pass a surrogate, which is not checked here.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the well-formed prefix of the sequence at i (the maximal subpart);
// equals the lead's length when the whole sequence is well formed.
int WellFormedPrefix(std::string_view bytes, size_t i, const LeadInfo& lead) {
    // The lead byte itself counts, so the result is at least 1; call this only for a lead with a
    // nonzero length.
    int valid = 1;
    for (int k = 1; k < lead.length; ++k) {
        if (i + k >= bytes.size()) break;
        uint8_t b = static_cast<uint8_t>(bytes[i + k]);
        bool ok = (k == 1) ? (b >= lead.secondMin && b <= lead.secondMax) : IsContinuation(b);
        if (!ok) break;
        ++valid;
    }
    return valid;
}

}  // namespace

Utf16Conversion Utf8ToUtf16(std::string_view bytes, InvalidInput mode) {
    Utf16Conversion result;
    // Enough for any input, since no byte yields more than one unit.
    result.text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t b0 = static_cast<uint8_t>(bytes[i]);
        LeadInfo lead = Lead(b0);
        if (lead.length == 1) {
            result.text.push_back(b0);
            ++i;
            continue;
        }
        int valid = lead.length ? WellFormedPrefix(bytes, i, lead) : 0;
        if (lead.length && valid == lead.length) {
            // The mask strips the length marker from the lead: for three bytes it is 0F, so E3
            // gives 3. With 81 and 82 the loop then makes C1 and 3042.
            uint32_t cp = b0 & (0xFF >> (lead.length + 1));
            for (int k = 1; k < lead.length; ++k) cp = (cp << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
            AppendCodePoint(result.text, cp);
            i += lead.length;
            continue;
        }
        ++result.invalid;
        if (mode == InvalidInput::Escape) {
            // One byte at a time, so that every byte comes back unchanged.
            result.text.push_back(static_cast<char16_t>(kEscapeBase + b0));
            ++i;
        } else {
            result.text.push_back(kReplacement);
            // Skips the well-formed part as a whole but not the byte that broke it, which may
            // start a character of its own. A byte that cannot lead is skipped alone.
            i += valid ? valid : 1;
        }
    }
    return result;
}

Utf8Conversion Utf16ToUtf8(std::u16string_view text, InvalidInput mode) {
    Utf8Conversion result;
    result.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u < 0xD800 || u > 0xDFFF) {
            AppendUtf8(result.text, u);
            continue;
        }
        // The bounds test comes before the look at the next unit, so a high surrogate at the end
        // counts as lone.
        if (u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Reverses the split: D83D DE00 gives 10000 + F400 + 200 = 1F600.
            uint32_t cp = 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(result.text, cp);
            ++i;
            continue;
        }
        ++result.invalid;
        // Only units that the decoder can produce are turned back. DC41, for example, is replaced,
        // as no ASCII byte is ever escaped.
        if (mode == InvalidInput::Escape && u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            result.text.push_back(static_cast<char>(u - kEscapeBase));
        } else {
            AppendUtf8(result.text, kReplacement);
        }
    }
    return result;
}

std::u16string Utf16LeBytesToText(std::string_view bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned casts a byte of 80 or more could be sign-extended and overwrite the
        // other half of the unit.
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                        (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

void AppendUtf16LeBytes(std::string& bytes, std::u16string_view text) {
    bytes.reserve(bytes.size() + text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
}

}  // namespace platform
