/*
 * Vets a table text as a printf-style format of integer conversions, then expands it through
 * vanta::FormatWide. The check has to come first, because the formatter takes its arguments as the
 * text dictates.
 */
#include "app/alarm_text.h"

#include <cstdarg>

#include "core/memory/wide_format.h"

bool IsAlarmFormat(const std::u16string& text) {
    int conversions = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && (text[j] == u'0' || text[j] == u'-' || text[j] == u' ' || text[j] == u'+')) ++j;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') ++j;
        // A lone % at the end fails here too, as do precision and length modifiers: "%02d" passes,
        // "%.2d" and "%ld" do not.
        if (j >= text.size() || (text[j] != u'd' && text[j] != u'i' && text[j] != u'u')) return false;
        if (++conversions > 2) return false;
        i = j;
    }
    return true;
}

// The format is a plain pointer: va_start needs a parameter that is not a reference.
std::u16string FormatAlarmText(const char16_t* format, ...) {
    std::u16string out;
    va_list args;
    va_start(args, format);
    vanta::FormatWide(out, format, &args);
    va_end(args);
    if (out.size() > kAlarmTextMax) out.resize(kAlarmTextMax);
    return out;
}
