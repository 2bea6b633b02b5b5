#pragma once
// The play-time alarm's message: a text of the text table used as a format
// for the hours and minutes played.
#include <cstddef>
#include <string>

constexpr size_t kAlarmTextMax = 255;

// The alarm text holds at most two integer conversions (hours, minutes);
// a text with any other conversion is not used as a format.
bool IsAlarmFormat(const std::u16string& text);
// The message made from a format that IsAlarmFormat accepted, cut to
// kAlarmTextMax characters.
std::u16string FormatAlarmText(const char16_t* format, ...);
