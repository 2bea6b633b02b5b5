#pragma once
// A text of the text table with its conversions filled by whole numbers, cut to
// at most `chars` characters (the event windows' line, time and reward texts).
#include <cstddef>
#include <cstdint>
#include <string>

std::u16string FormatEventText(const std::u16string& format, size_t chars, int32_t a, int32_t b = 0);
