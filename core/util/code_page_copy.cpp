/*
 * Converts null-terminated strings between the ANSI code page and UTF-16 in caller-supplied
 * buffers, cutting long results to fit and always terminating them unless the arguments are
 * rejected.
 */
#include "core/util/code_page_copy.h"

#include <algorithm>
#include <string>

#include "platform/text/code_page.h"

namespace {

// Copies text and its terminator, cut to capacity units.
template <typename Char>
size_t CopyBounded(const std::basic_string<Char>& text, Char* destination, size_t capacity) {
    // Both callers reject zero capacity first; otherwise the subtraction would wrap and remove the
    // bound.
    const size_t units = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), units, destination);
    destination[units] = Char{};
    // Counts the terminator, so empty text gives 1 and 0 is left for rejected arguments.
    return units + 1;
}

}  // namespace

size_t AnsiToWide(const char* source, char16_t* destination, size_t capacity) {
    if (!source || !destination || capacity == 0) return 0;
    const platform::WideText wide = platform::MultiByteToWide(platform::kCodePageAnsi, source);
    return CopyBounded(wide.text, destination, capacity);
}

size_t WideToAnsiN(const char16_t* source, char* destination, size_t capacity) {
    if (!source || !destination || capacity == 0) return 0;
    const platform::NarrowText narrow = platform::WideToMultiByte(platform::kCodePageAnsi, source);
    std::string text = narrow.text;
    // Never leave half of a multi-byte character at the cut.
    if (text.size() > capacity - 1) {
        // Indexes the first byte to be dropped, which exists because the text is longer than this.
        size_t cut = capacity - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return CopyBounded(text, destination, capacity);
}
