// fuzz-deps: platform_window platform_os
// The editing text and offsets an input method reports while composing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/os/unicode.h"
#include "platform/window/ime_state.h"

// Input: cursor (4 bytes LE), selection length (4 bytes LE), UTF-8 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    uint32_t cursor = 0;
    uint32_t selected = 0;
    for (int i = 0; i < 4; ++i) {
        cursor |= uint32_t{data[i]} << (8 * i);
        selected |= uint32_t{data[4 + i]} << (8 * i);
    }
    const std::u16string text =
        platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 8), size - 8)).text;
    const platform::ImeComposition c =
        platform::CompositionFromEditing(text, static_cast<int32_t>(cursor), static_cast<int32_t>(selected));
    // One attribute per unit, clauses rising inside the text, the cursor in it.
    if (c.attributes.size() != c.text.size()) __builtin_trap();
    if (c.cursor < 0 || static_cast<size_t>(c.cursor) > c.text.size()) __builtin_trap();
    for (size_t i = 0; i < c.clauses.size(); ++i) {
        if (c.clauses[i] > c.text.size()) __builtin_trap();
        if (i > 0 && c.clauses[i] <= c.clauses[i - 1]) __builtin_trap();
    }
    if (!c.text.empty() && (c.clauses.empty() || c.clauses.back() != c.text.size())) __builtin_trap();
    return 0;
}
