#pragma once
// The MD5 text digest used for login passwords and for file and folder names
// made from character names.

// MD5 of the bytes up to their zero byte as 32 lower-case hexadecimal
// characters, in a buffer that the next call overwrites (null counts as no
// bytes).
const char* Md5HexString(const char* text);
