#pragma once
// printf-style formatting of UTF-16 text (see str_funcs.h for the
// conventions of the conversions).
#include <cstdarg>
#include <string>

namespace vanta {

// Appends the formatted text to out. args is consumed.
void FormatWide(std::u16string& out, const char16_t* format, va_list* args);

}  // namespace vanta
