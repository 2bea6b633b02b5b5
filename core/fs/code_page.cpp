#include "core/fs/code_page.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "core/memory/cp932.h"
#include "platform/os/unicode.h"

namespace {

std::atomic<uint32_t> g_client_code_page{kCodePageShiftJis};

// Copies the converted text and its terminator out, or only counts.
template <typename T>
int CopyOut(const std::basic_string<T>& text, T* destination, int capacity) {
    const size_t needed = text.size() + 1;
    if (capacity == 0) return static_cast<int>(needed);
    if (destination == nullptr || capacity < 0 || needed > static_cast<size_t>(capacity)) return 0;
    std::copy(text.begin(), text.end(), destination);
    destination[text.size()] = 0;
    return static_cast<int>(needed);
}

std::u16string DecodeCp932(const char* source) {
    const int n = ConvertCp932ToUtf16(source, -1, nullptr, 0);
    if (n <= 0) return {};
    std::u16string out(static_cast<size_t>(n) + 1, 0);
    ConvertCp932ToUtf16(source, -1, out.data(), n + 1);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string EncodeCp932(const char16_t* source) {
    const int n = ConvertUtf16ToCp932(source, -1, nullptr, 0);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, 0);
    ConvertUtf16ToCp932(source, -1, out.data(), n + 1);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

uint32_t GetClientCodePage() { return g_client_code_page.load(); }

void SetClientCodePage(uint32_t code_page) { g_client_code_page.store(code_page); }

int MultiByteToWide(uint32_t code_page, const char* source, char16_t* destination, int capacity_chars) {
    if (source == nullptr) return 0;
    switch (code_page) {
        case kCodePageShiftJis:
            return CopyOut(DecodeCp932(source), destination, capacity_chars);
        case kCodePageUtf8:
            return CopyOut(platform::Utf8ToUtf16(source).text, destination, capacity_chars);
        default:
            return 0;
    }
}

int WideToMultiByte(uint32_t code_page, const char16_t* source, char* destination, int capacity_bytes) {
    if (source == nullptr) return 0;
    switch (code_page) {
        case kCodePageShiftJis:
            return CopyOut(EncodeCp932(source), destination, capacity_bytes);
        case kCodePageUtf8:
            return CopyOut(platform::Utf16ToUtf8(source).text, destination, capacity_bytes);
        default:
            return 0;
    }
}

int ClientCodePageToWide(const char* source, char16_t* destination, int capacity_chars) {
    return MultiByteToWide(GetClientCodePage(), source, destination, capacity_chars);
}

int WideToAnsi(const char16_t* source, char* destination, int capacity_bytes) {
    return WideToMultiByte(kSystemAnsiCodePage, source, destination, capacity_bytes);
}

int WideToUtf8(const char16_t* source, char* destination, int capacity_bytes) {
    return WideToMultiByte(kCodePageUtf8, source, destination, capacity_bytes);
}

int Utf8ToWide(const char* source, char16_t* destination, int capacity_chars) {
    const int n = MultiByteToWide(kCodePageUtf8, source, destination, capacity_chars);
    if (n > 0 && capacity_chars > 0) {
        std::replace(destination, destination + n, char16_t{0x301C}, char16_t{0xFF5E});
    }
    return n;
}

CountUtf8Result CountUtf8Chars(const char* text) {
    CountUtf8Result r{0, 0, 0, 0};
    if (text == nullptr) return r;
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
