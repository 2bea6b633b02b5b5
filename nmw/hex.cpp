/*
 * Turns hexadecimal text into bytes, high digit first; a character that is no digit counts as 0
 * and is not reported, so "zz" gives one zero byte.
 */
#include "nmw/hex.h"

#include <cstring>

int nmw_hex_nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int nmw_hex_digit_value(char c) {
    const int v = nmw_hex_nibble(c);
    return v < 0 ? 0 : v;
}

int nmw_hex_to_bytes_n(uint8_t* out, int count, const char* text, size_t len) {
    if (out == nullptr || text == nullptr) return 0;
    const bool odd = (len % 2) != 0;
    size_t pos = 0;
    if (len >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) pos = 2;
    // pos is 2 only when len is at least 2, so this cannot wrap; "a" and "0x" write nothing.
    if (len - pos <= 1) return 0;
    int written = 0;
    while (written < count && pos < len) {
        const int high = nmw_hex_digit_value(text[pos]);
        if (pos + 1 >= len) {
            // "abc" gives 0xab, then 0xc0 here.
            if (odd) out[written++] = static_cast<uint8_t>(high * 16);
            break;
        }
        out[written++] = static_cast<uint8_t>(high * 16 + nmw_hex_digit_value(text[pos + 1]));
        pos += 2;
    }
    return written;
}

int nmw_hex_to_bytes(uint8_t* out, int count, const char* text) {
    if (text == nullptr) return 0;
    return nmw_hex_to_bytes_n(out, count, text, std::strlen(text));
}
