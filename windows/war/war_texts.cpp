/*
 * Fills the first real-number conversion of a text with a value. The scan goes from the left,
 * reads the optional width and precision after a percent sign, and accepts the conversion only
 * when f or g follows. The accepted pieces become a narrow format for snprintf, and its output is
 * spliced between the text before and after it.
 */
#include "windows/war/war_texts.h"

#include <cstdio>

namespace war_texts {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads up to two digits at text[at]; -1 when none.
int ReadSmallNumber(const std::u16string& text, size_t& at) {
    int value = -1;
    // With at most two digits read, the rebuilt format stays short; "%123f" stops at the 3 and is
    // no conversion.
    for (int n = 0; n < 2 && at < text.size() && IsDigit(text[at]); ++n, ++at) {
        value = (value < 0 ? 0 : value * 10) + (text[at] - u'0');
    }
    return value;
}

}  // namespace
}  // namespace war_texts

std::u16string FillRealArgument(const std::u16string& text, double value, size_t maxChars) {
    using namespace war_texts;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%') continue;
        // A doubled percent is skipped as a pair and stays doubled in the result.
        if (text[i + 1] == u'%') {
            ++i;
            continue;
        }
        size_t at = i + 1;
        const int width = ReadSmallNumber(text, at);
        int precision = -1;
        if (at < text.size() && text[at] == u'.') {
            ++at;
            precision = ReadSmallNumber(text, at);
            if (precision < 0) precision = 0;
        }
        if (at >= text.size() || (text[at] != u'f' && text[at] != u'g')) continue;
        // The format is built from the checked pieces only.
        char format[32];
        // "%.2f" becomes "%0.2f", where the 0 is a flag and adds no padding.
        std::snprintf(format, sizeof format, "%%%d.%d%c", width < 0 ? 0 : width, precision < 0 ? 6 : precision,
                      text[at] == u'f' ? 'f' : 'g');
        char number[64];
        std::snprintf(number, sizeof number, format, value);
        std::u16string filled = text.substr(0, i);
        for (const char* c = number; *c != '\0'; ++c) filled.push_back(static_cast<char16_t>(*c));
        filled += text.substr(at + 1);
        if (filled.size() > maxChars) filled.resize(maxChars);
        return filled;
    }
    return text.size() > maxChars ? text.substr(0, maxChars) : text;
}
