/*
 * Reads an optional sign and the leading digits, stopping at the first other character.
 */
#include "services/util/text_number.h"

int32_t TextToInt(const std::u16string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Capping in every round keeps the 64-bit value from overflowing, however many digits
        // follow.
        if (value > 0x7fffffff) value = 0x7fffffff;
    }
    return static_cast<int32_t>(negative ? -value : value);
}
