#pragma once
// A line without a speaker in the log window: how the handlers show the
// server's results as system texts.
#include <string>

#include "app/log/log_lines.h"

inline void LogSystemLine(const std::u16string& text) { AddLogMessage(0, text.c_str()); }
