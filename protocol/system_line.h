#pragma once
// A line without a speaker in the log window: how the handlers show the
// server's results as system texts.
#include <cstddef>
#include <string>

#include "app/log/log_lines.h"

inline void LogSystemLine(const std::u16string& text) { AddLogMessage(0, text.c_str()); }

// The text cut to the handler's buffer of `chars` characters.
inline std::u16string CutText(std::u16string text, size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}
