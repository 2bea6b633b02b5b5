#pragma once
// Hexadecimal digit helpers and the key-text conversion used when a shared
// key is installed into a connection.
#include <cstddef>
#include <cstdint>

// The value 0..15 of a hexadecimal digit (either case), -1 for any other character.
int nmw_hex_nibble(char c);
// 1..15 for a hexadecimal digit, 0 for "0" and for every other character.
int nmw_hex_digit_value(char c);
// Reads pairs of digits of text (an optional "0x"/"0X" prefix is skipped)
// into at most count bytes; an odd trailing digit gives its value x 16 and
// ends the conversion. Bytes beyond the text are left as they were. Returns
// the number of bytes written.
int nmw_hex_to_bytes(uint8_t* out, int count, const char* text);
// The same over the first len characters of text (no NUL needed).
int nmw_hex_to_bytes_n(uint8_t* out, int count, const char* text, size_t len);
