#pragma once
// Conversions between code page 932 (Shift-JIS, the client's narrow text) and
// UTF-16, one table lookup per character.
#include <cstdint>

// True when b is a lead byte of a double-byte character.
inline bool IsCp932LeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// True when b can follow a lead byte.
inline bool IsCp932TrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
// True when the 16-bit value (lead byte high, trail byte low) is a legal
// double-byte character of code page 932.
bool IsCp932DoubleByte(uint32_t value);

// The two 65,536-entry tables. Cp932ToUtf16Table is indexed by a single byte or
// by lead * 256 + trail and gives the UTF-16 unit (0: no character).
// Utf16ToCp932Table is indexed by the unit and gives 0 (no mapping), a single
// byte (< 256) or lead byte << 8 | trail byte.
const uint16_t* Cp932ToUtf16Table();
const uint16_t* Utf16ToCp932Table();

// Converts length bytes (-1: up to the terminator) into output, which holds
// capacity units. Without an output (or with a capacity of 0) it only counts.
// Returns the number of units, or -1 for a null text or a short output.
// A terminator follows the units when there is room for it.
int ConvertCp932ToUtf16(const char* text, int length, char16_t* output, int capacity);

// Converts length units (-1: up to the terminator) into output, which holds
// capacity bytes. Units without a mapping become '?'. Returns the number of
// bytes, or -1 for a null text or a short output.
int ConvertUtf16ToCp932(const char16_t* text, int length, char* output, int capacity);
