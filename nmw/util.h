#pragma once
// Support routines of the middleware: SHA-1 checksum texts of buffers and
// files, the self-checking checksum envelope, key-value and line file
// readers, the allocation wrappers, hexadecimal and address texts, the hash
// of the search indexes and small bounded text routines. Each routine stores
// its result code as the middleware's last error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// ---- checksums and the envelope ----
// SHA-1 text (40 lower-case digits and a NUL) of bytes; 40, or -46 (and an
// empty text) when out_size is 40 or less.
int nmw_sha1_buffer_checksum(const void* bytes, int n, char* out, int out_size);
// SHA-1 text of a file's bytes; 0, -46 for a short output, -40 when the file
// cannot be opened, -60 when reading it fails.
int nmw_sha1_file_checksum(const char* path, char* out, int out_size);
// "Content-Length", "SHA1-Checksum" headers, an empty line, then the data in
// hexadecimal, 32 bytes a line. The text length, or -2 when it does not fit.
int nmw_sha1_envelope(const void* bytes, int n, char* out, int out_size);
// Checks an envelope and writes its data; the data length, or -33 for any defect.
int nmw_sha1_envelope_read(const char* text, int len, uint8_t* out, int out_size);

// ---- files ----
using NmwConfigCallback = int (*)(const char* path, int line_no, const char* key, const char* value);
using NmwLineCallback = int (*)(const char* path, int line_no, const char* line);
// key=value lines ("#" comments, lines shorter than 2 characters skipped).
int nmw_read_config_file(const char* path, NmwConfigCallback callback);
// Every non-empty line, with its line end.
int nmw_read_lines(const char* path, NmwLineCallback callback);

// ---- allocation ----
using NmwAllocFn = void* (*)(size_t size);
using NmwReallocFn = void* (*)(void* ptr, size_t size);
using NmwFreeFn = void (*)(void* ptr);
void* nmw_malloc(size_t size);
void nmw_free(void* ptr);
// Replaces each hook given (null keeps the current one) and routes OpenSSL's
// allocations through them.
void nmw_set_allocator(NmwAllocFn alloc_fn, NmwReallocFn realloc_fn, NmwFreeFn free_fn);

// ---- hexadecimal and addresses ----
// Two digits a byte; with line_flag a line feed after every 32nd and after
// the last byte. The text length, or -2 when it does not fit with its NUL.
int nmw_bytes_to_hex(char* out, int out_size, const uint8_t* bytes, int n, int line_flag);
// Converts the first line of text (at most *count bytes); stores the bytes
// converted in *count and the characters consumed in *consumed. Returns 0.
int nmw_hex_line_to_bytes(const char* text, int len, uint8_t* out, int* count, int* consumed);
void nmw_log_hexdump(const uint8_t* bytes, int n);
char* nmw_ipv4_text(const uint8_t* addr, int len, char* out, int size);
char* nmw_ipv6_text(const uint8_t* addr, int len, char* out, int size);
uint64_t nmw_get_clock_us();

// ---- characters and hash ----
int nmw_is_hex_digit(int c);
int nmw_tolower(int c);
int nmw_is_lower_alnum(int c);
uint32_t nmw_elf_hash(const char* text);

// ---- bounded text routines ----
int nmw_copy_text(char* out, int size, const char* text);
int nmw_copy_text_n(char* out, int size, const char* text, int n);
char* nmw_strncpy_nul(char* out, int size, const void* bytes, int n);
int nmw_strcat_checked(char* out, int size, const char* text);
int nmw_find_nul(const void* bytes, int n);
char* nmw_chomp(char* text);
const char* nmw_skip_separators(const char* text, int len, int* offset);
const char* nmw_nth_field_start(const char* text, char sep, int n);
int nmw_copy_nth_field(const char* text, char sep, int n, char* out, int size);
int nmw_nth_field_int(const char* text, char sep, int n, int64_t* value);
int nmw_suffix_compare(const char* a, const char* b);
int nmw_split_header(const char* text, int len, const char** header, int* header_len, const char** body,
                     int* body_len);
int nmw_prefix_equal_nocase(const char* text, const char* name, int n);
int nmw_header_value(const char* header, int header_len, const char* name, char* out, int size);
int nmw_escape_text(char* out, int out_size, const uint8_t* bytes, int n);
int nmw_unescape_text(char* out, int out_size, const char* text);

// ---- owned files ----
// A file opened with fopen, closed when the owner goes.
struct NmwFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using NmwFilePtr = std::unique_ptr<std::FILE, NmwFileCloser>;
