#pragma once
// A line without a speaker in the log window: how the handlers show the
// server's results as system texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"

// The log window's channel of the system lines.
constexpr int32_t kSystemLogChannel = 0;

inline void LogSystemLine(const std::u16string& text) { AddLogMessage(kSystemLogChannel, text.c_str()); }

// The text table's line for `key` as a system line; nothing for a null key.
inline void LogSystemKey(const char* key) {
    if (key != nullptr) LogSystemLine(LookupTextF("%s", key));
}

// The text cut to the handler's buffer of `chars` characters.
inline std::u16string CutText(std::u16string text, size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}
