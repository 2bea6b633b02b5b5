#pragma once
// The leading decimal number of a text (the text table's numbers).
#include <cstdint>
#include <string>

// Sign allowed; 0 when there is none; capped at the largest 32-bit value.
int32_t TextToInt(const std::u16string& text);
