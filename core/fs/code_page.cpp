/*
 * Converts zero-terminated text between UTF-16 and the client, ANSI and UTF-8 code pages. The
 * public functions pick a code page and go through ToWide or ToNarrow, which share one convention:
 * the result counts the terminator, capacity 0 only asks for the size needed, and 0 means failure
 * or too little room. Code page 932 is first tried with the client's tables, and text they do not
 * cover goes to the platform converter from its beginning. The client code page is the one piece
 * of shared state.
 */
#include "core/fs/code_page.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "core/memory/cp932.h"
#include "platform/text/code_page.h"

namespace {

std::atomic<uint32_t> g_client_code_page{platform::kCodePage932};

// Copies the converted text and its terminator out, or only counts.
template <typename T>
int CopyOut(const std::basic_string<T>& text, T* destination, int capacity) {
    const size_t needed = text.size() + 1;
    // Tested before the destination, since a call that only counts may pass null. "abc" needs 4
    // here, while a capacity of 3 gives 0 below.
    if (capacity == 0) return static_cast<int>(needed);
    if (destination == nullptr || capacity < 0 || needed > static_cast<size_t>(capacity)) return 0;
    std::copy(text.begin(), text.end(), destination);
    destination[text.size()] = 0;
    return static_cast<int>(needed);
}

// Code page 932 through the client's own tables, when every character of the
// text is one they map: ASCII, half-width katakana and the mapped double-byte
// characters, which convert exactly as the system converter does. Any other
// byte leaves the text to the system converter and its replacement rules:
// false.
// One pass that converts and checks at once, for a destination with room
// for a unit per byte; false at the first byte the tables do not map (the
// destination then holds part of the text).
bool Cp932ToWideInOnePass(const uint8_t* bytes, char16_t* destination, size_t* units) {
    const uint16_t* table = Cp932ToUtf16Table();
    char16_t* out = destination;
    for (size_t i = 0; bytes[i] != 0;) {
        const uint8_t b = bytes[i];
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            *out++ = static_cast<char16_t>(table[b]);
            ++i;
            continue;
        }
        // A lead byte at the end of the text is followed by the terminator, so reading bytes[i +
        // 1] stays inside the text.
        if (!IsCp932LeadByte(b) || !IsCp932TrailByte(bytes[i + 1])) return false;
        // The two bytes form the index, so 0x82 0xA0 is looked up at 0x82A0; an entry of 0 marks a
        // pair that is not mapped.
        const uint16_t unit = table[b << 8 | bytes[i + 1]];
        if (unit == 0) return false;
        *out++ = static_cast<char16_t>(unit);
        i += 2;
    }
    *out = 0;
    *units = static_cast<size_t>(out - destination);
    return true;
}

// True means that *result is final, even when it is 0 for too little room; false hands the text to
// the system converter.
bool Cp932ToWide(const char* source, char16_t* destination, int capacity, int* result) {
    const uint16_t* table = Cp932ToUtf16Table();
    const auto* bytes = reinterpret_cast<const uint8_t*>(source);
    // A byte yields at most one unit, so a capacity above the byte count is enough without
    // counting first. Two double-byte characters with capacity 3 fail this test (4 bytes) but
    // still fit after the count below (2 units and the terminator).
    if (destination != nullptr && capacity > 0 && std::strlen(source) < static_cast<size_t>(capacity)) {
        size_t converted = 0;
        if (!Cp932ToWideInOnePass(bytes, destination, &converted)) return false;
        *result = static_cast<int>(converted + 1);
        return true;
    }
    size_t units = 0;
    size_t i = 0;
    // Counts and checks in one go, which is why the writing loop further down looks up its pairs
    // without testing them again.
    for (; bytes[i] != 0; ++units) {
        const uint8_t b = bytes[i];
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            ++i;
        } else if (IsCp932LeadByte(b) && IsCp932TrailByte(bytes[i + 1]) && table[b << 8 | bytes[i + 1]] != 0) {
            i += 2;
        } else {
            return false;
        }
    }
    const size_t needed = units + 1;
    if (capacity == 0) {
        *result = static_cast<int>(needed);
        return true;
    }
    if (destination == nullptr || capacity < 0 || needed > static_cast<size_t>(capacity)) {
        *result = 0;
        return true;
    }
    char16_t* out = destination;
    for (i = 0; bytes[i] != 0;) {
        const uint8_t b = bytes[i];
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            *out++ = static_cast<char16_t>(table[b]);
            ++i;
        } else {
            *out++ = static_cast<char16_t>(table[b << 8 | bytes[i + 1]]);
            i += 2;
        }
    }
    *out = 0;
    *result = static_cast<int>(needed);
    return true;
}

int ToWide(uint32_t code_page, const char* source, char16_t* destination, int capacity) {
    if (source == nullptr) return 0;
    int converted = 0;
    // On false the destination may already hold the start of the text; the conversion below writes
    // from the beginning again.
    if (code_page == platform::kCodePage932 && Cp932ToWide(source, destination, capacity, &converted)) {
        return converted;
    }
    const platform::WideText wide = platform::MultiByteToWide(code_page, source);
    return wide.supported ? CopyOut(wide.text, destination, capacity) : 0;
}

int ToNarrow(uint32_t code_page, const char16_t* source, char* destination, int capacity) {
    if (source == nullptr) return 0;
    const platform::NarrowText narrow = platform::WideToMultiByte(code_page, source);
    return narrow.supported ? CopyOut(narrow.text, destination, capacity) : 0;
}

}  // namespace

// Each conversion loads the value once and passes it on, so a change takes effect with the next
// call and not in the middle of one.
uint32_t GetClientCodePage() { return g_client_code_page.load(); }

void SetClientCodePage(uint32_t code_page) { g_client_code_page.store(code_page); }

int ClientCodePageToWide(const char* source, char16_t* destination, int capacity_chars) {
    return ToWide(GetClientCodePage(), source, destination, capacity_chars);
}

// Uses the ANSI code page whatever the client code page is set to, so it is not the reverse of
// ClientCodePageToWide when the two differ.
int WideToAnsi(const char16_t* source, char* destination, int capacity_bytes) {
    return ToNarrow(platform::kCodePageAnsi, source, destination, capacity_bytes);
}

int WideToUtf8(const char16_t* source, char* destination, int capacity_bytes) {
    return ToNarrow(platform::kCodePageUtf8, source, destination, capacity_bytes);
}

int Utf8ToWide(const char* source, char16_t* destination, int capacity_chars) {
    const int n = ToWide(platform::kCodePageUtf8, source, destination, capacity_chars);
    // With capacity 0, n is only a count and the destination may be null, so there is nothing to
    // replace. U+301C and U+FF5E take one unit each, so n stays right.
    if (n > 0 && capacity_chars > 0) {
        std::replace(destination, destination + n, char16_t{0x301C}, char16_t{0xFF5E});
    }
    return n;
}

CountUtf8Result CountUtf8Chars(const char* text) {
    CountUtf8Result r{0, 0, 0, 0};
    if (text == nullptr) return r;
    // Counts by first bytes alone and does not check that sequences are complete. Bytes 0x80 to
    // 0xBF add to no counter, so "a" followed by 0xE3 0x81 0x82 gives 2 characters, 1 single byte
    // and 1 lead byte.
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p < 0x80) {
            ++r.characters;
            ++r.single_bytes;
        } else if (*p >= 0xC0 && *p <= 0xFD) {
            ++r.characters;
            ++r.lead_bytes;
        } else if (*p >= 0xFE) {
            ++r.invalid;
        }
    }
    return r;
}
