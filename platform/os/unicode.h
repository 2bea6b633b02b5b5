#pragma once
// Transcoding between UTF-8 bytes and UTF-16 text.
//
// Linux paths and the narrow text of the client's own files are UTF-8, the
// client's wide text is UTF-16. Input that is not well formed never stops a
// conversion: it is either replaced or escaped, and counted.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class InvalidInput {
    // Each ill-formed sequence becomes one replacement character: U+FFFD in
    // UTF-16 output, the UTF-8 bytes EF BF BD in UTF-8 output.
    Replace,
    // Lossless for byte strings: each byte of an ill-formed UTF-8 sequence
    // becomes the lone surrogate U+DC00 + byte, and such a surrogate turns back
    // into its byte. Other lone surrogates are replaced as above.
    Escape,
};

struct Utf16Conversion {
    std::u16string text;
    size_t invalid = 0;  // ill-formed sequences met (replaced or escaped)
};

struct Utf8Conversion {
    std::string text;
    size_t invalid = 0;  // lone surrogates met (replaced or unescaped)
};

Utf16Conversion Utf8ToUtf16(std::string_view bytes, InvalidInput mode = InvalidInput::Replace);
Utf8Conversion Utf16ToUtf8(std::u16string_view text, InvalidInput mode = InvalidInput::Replace);

// UTF-16LE bytes to units, unchecked; an odd last byte is left out.
std::u16string Utf16LeBytesToText(std::string_view bytes);
// Appends the units as UTF-16LE bytes, unchecked.
void AppendUtf16LeBytes(std::string& bytes, std::u16string_view text);

}  // namespace platform
