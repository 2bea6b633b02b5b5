/*
 * Hashes a text in one pass and formats the digest as hexadecimal.
 */
#include "core/util/md5_hex_string.h"

#include <cstdio>
#include <cstring>

#include "core/util/md5.h"

const char* Md5HexString(const char* text) {
    static char hex[33];
    Md5Context context;
    Md5Init(&context);
    if (text) Md5Update(&context, text, std::strlen(text));
    uint8_t digest[16];
    Md5Final(digest, &context);
    // Each terminator is overwritten by the next pair; the last lands in hex[32].
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}
