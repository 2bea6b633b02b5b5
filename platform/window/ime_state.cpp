#include "platform/window/ime_state.h"

#include <algorithm>
#include <climits>

#include "platform/window/messages.h"

namespace platform {
namespace {

bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// UTF-16 offset of the code point index, clamped to the text.
uint32_t UnitOffset(const std::u16string& text, int32_t codePoints) {
    size_t offset = 0;
    for (int32_t i = 0; i < codePoints && offset < text.size(); ++i) {
        const bool pair = IsLeadSurrogate(text[offset]) && offset + 1 < text.size();
        offset += pair ? 2 : 1;
    }
    return static_cast<uint32_t>(offset);
}

}  // namespace

ImeComposition CompositionFromEditing(std::u16string text, int32_t cursor, int32_t selected) {
    ImeComposition c;
    // The input method's offsets are not trusted: negative ones count as 0
    // and the end of the selection may not wrap around.
    const int32_t from = std::max(cursor, 0);
    const int32_t to = selected > 0 ? from + std::min(selected, INT32_MAX - from) : from;
    const uint32_t start = UnitOffset(text, from);
    const uint32_t end = UnitOffset(text, to);
    const uint32_t length = static_cast<uint32_t>(text.size());
    c.attributes.assign(text.size(), ATTR_INPUT);
    std::fill(c.attributes.begin() + start, c.attributes.begin() + end, ATTR_TARGET_CONVERTED);
    if (length > 0) {
        c.clauses.push_back(0);
        if (start > 0 && start < end) c.clauses.push_back(start);
        if (end > start && end < length) c.clauses.push_back(end);
        c.clauses.push_back(length);
    }
    c.cursor = static_cast<int32_t>(start);
    c.text = std::move(text);
    return c;
}

}  // namespace platform
