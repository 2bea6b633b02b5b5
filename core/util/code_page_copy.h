#pragma once
// Bounded copies between the system ANSI code page and UTF-16. The whole
// source is converted with its terminator and at most capacity units are
// written; a text that does not fit is cut and still ended with a terminator
// inside the capacity. Both return the units written with the terminator, or
// 0 when nothing could be written (null pointer or capacity 0).
#include <cstddef>

size_t AnsiToWide(const char* source, char16_t* destination, size_t capacity);
size_t WideToAnsiN(const char16_t* source, char* destination, size_t capacity);
