#pragma once
// The client data code page and the conversions between it, the system ANSI
// code page, UTF-8 and wide (UTF-16) text.
//
// Every conversion takes a zero-terminated source and the destination's
// capacity, and returns the number of units written including the terminator,
// or 0 on failure (null source, invalid code page, destination too small).
// A capacity of 0 only counts: the result is the size the destination needs.
// Bytes that are no character of the page become U+FFFD, characters the page
// cannot hold become '?', as the system converters do. The system ANSI code
// page is UTF-8 here (paths and the command line).
#include <cstdint>

// 932 unless the text table names another.
uint32_t GetClientCodePage();
void SetClientCodePage(uint32_t code_page);

// Narrow text in the client code page to wide text.
int ClientCodePageToWide(const char* source, char16_t* destination, int capacity_chars);
// Wide text to the system ANSI code page (paths, command line).
int WideToAnsi(const char16_t* source, char* destination, int capacity_bytes);
int WideToUtf8(const char16_t* source, char* destination, int capacity_bytes);
// UTF-8 to wide text; every wave dash (U+301C) becomes a fullwidth tilde (U+FF5E).
int Utf8ToWide(const char* source, char16_t* destination, int capacity_chars);

struct CountUtf8Result {
    uint32_t characters;    // every byte below 0x80 or lead byte
    uint32_t single_bytes;  // bytes below 0x80
    uint32_t lead_bytes;    // 0xC0..0xFD
    uint32_t invalid;       // 0xFE and 0xFF
};
// Counts the bytes of a zero-terminated UTF-8 text by kind; continuation
// bytes (0x80..0xBF) count nothing. A null text counts nothing.
CountUtf8Result CountUtf8Chars(const char* text);
