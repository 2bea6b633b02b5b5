/*
 * Gives the middleware its small helpers: allocation, line-wise file reading, SHA-1 checksums, hex
 * and address text, and string routines bounded by a buffer size. The pieces meet in the envelope,
 * where nmw_sha1_envelope writes a length and checksum header followed by hex lines, and
 * nmw_sha1_envelope_read takes it apart with the header and hex routines and checks both values.
 * Many routines return a length or a negative code and also store the code through nmw_set_errno,
 * while the plain text helpers leave it alone. The shared state in this code is the three
 * allocator pointers, which should be set before the first allocation.
 */
#include "nmw/util.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/hex.h"
#include "nmw/sha1.h"

namespace {

constexpr int kLineMax = 32767;
constexpr int kHexBytesPerLine = 32;
constexpr int kFieldIntMax = 19;

// These three belong together: a block from g_alloc is later handed to whatever g_free points to
// at that time. Replacing them while blocks are still in use requires that the new free function
// can take the old blocks.
NmwAllocFn g_alloc = std::malloc;
NmwReallocFn g_realloc = std::realloc;
NmwFreeFn g_free = std::free;

// OpenSSL passes the source file and line as well, which are ignored here. The pointers are read
// on each call, so a later nmw_set_allocator also reaches OpenSSL once these wrappers are
// installed.
void* OpenSslAlloc(size_t size, const char*, int) { return g_alloc(size); }
void* OpenSslRealloc(void* ptr, size_t size, const char*, int) { return g_realloc(ptr, size); }
void OpenSslFree(void* ptr, const char*, int) { g_free(ptr); }

using FilePtr = NmwFilePtr;

void SetEmpty(char* out, int size) {
    if (out != nullptr && size > 0) out[0] = '\0';
}

// Reads one line of at most kLineMax characters into line (kLineMax + 1
// bytes). A longer line is read to its end and reported as too long.
enum class LineRead { kLine, kTooLong, kEnd };
LineRead ReadLine(std::FILE* f, char* line) {
    if (std::fgets(line, kLineMax + 1, f) == nullptr) return LineRead::kEnd;
    const size_t len = std::strlen(line);
    // A full buffer without a newline means that the line goes on. The rest is read away here,
    // otherwise the next call would return the tail as if it were a line of its own.
    if (len == static_cast<size_t>(kLineMax) && line[len - 1] != '\n' && !std::feof(f)) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
        }
        return LineRead::kTooLong;
    }
    return LineRead::kLine;
}

// Calls on_line for every line of path; the first negative result ends it.
template <typename OnLine>
int ForEachLine(const char* path, const char* who, OnLine on_line) {
    FilePtr f(path != nullptr ? std::fopen(path, "r") : nullptr);
    if (!f) return nmw_set_errno(NMW_EFILE);
    auto line = std::make_unique<char[]>(kLineMax + 1);
    int line_no = 0;
    for (;;) {
        const LineRead r = ReadLine(f.get(), line.get());
        if (r == LineRead::kEnd) break;
        // Skipped lines count too, so the numbers given to the callback and the log match the
        // file.
        ++line_no;
        if (r == LineRead::kTooLong) {
            nmw_log_printf("%s: line %d of %s is longer than %d characters. skipped\n", who, line_no, path, kLineMax);
            continue;
        }
        const int result = on_line(line_no, line.get());
        // The callback's own negative code becomes the result; zero and positive results go on to
        // the next line.
        if (result < 0) return nmw_set_errno(result);
    }
    return nmw_set_errno(NMW_OK);
}

// Whether the first n characters of a bounded text equal those of name,
// ignoring case.
bool PrefixNoCase(const char* text, int len, const char* name, int n) {
    if (len < n) return false;
    for (int i = 0; i < n; ++i) {
        if (nmw_tolower(static_cast<unsigned char>(text[i])) != nmw_tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- checksums and the envelope ----

int nmw_sha1_buffer_checksum(const void* bytes, int n, char* out, int out_size) {
    if (out_size <= kSha1TextLength || out == nullptr) {
        SetEmpty(out, out_size);
        nmw_log_printf_verbose("nmw_sha1_buffer_checksum: too short\n");
        return nmw_set_errno(NMW_ETOOSHORT);
    }
    // A negative n is hashed as empty input, because its conversion to size_t would give a huge
    // length.
    nmw_sha1_text_of(bytes, n > 0 ? static_cast<size_t>(n) : 0, out);
    nmw_set_errno(NMW_OK);
    return kSha1TextLength;
}

int nmw_sha1_file_checksum(const char* path, char* out, int out_size) {
    // Emptying the buffer first means that a failure further down leaves an empty text instead of
    // an old checksum.
    SetEmpty(out, out_size);
    if (out_size <= kSha1TextLength || out == nullptr) return nmw_set_errno(NMW_ETOOSHORT);
    FilePtr f(path != nullptr ? std::fopen(path, "r") : nullptr);
    if (!f) return nmw_set_errno(NMW_EFILE);
    Sha1Context ctx;
    sha1_init(&ctx);
    unsigned char chunk[1024];
    // fread returns 0 both at the end and on an error, so the loop alone cannot tell the two
    // apart.
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f.get())) > 0) sha1_update(&ctx, chunk, n);
    // A checksum of part of a file is no checksum of the file.
    if (std::ferror(f.get())) return nmw_set_errno(NMW_EREADFILE);
    sha1_final(&ctx);
    nmw_sha1_text(&ctx, out);
    return nmw_set_errno(NMW_OK);
}

int nmw_sha1_envelope(const void* bytes, int n, char* out, int out_size) {
    if (out == nullptr || out_size <= 0 || n < 0) return nmw_set_errno(NMW_EFULL);
    char sum[kSha1TextLength + 1];
    nmw_sha1_text_of(bytes, static_cast<size_t>(n), sum);
    // The checksum covers the raw bytes, not their hex form. The two bytes of hi give
    // Content-Length: 2, the checksum line, an empty line and then 6869 with a newline.
    const int header = std::snprintf(out, static_cast<size_t>(out_size), "Content-Length: %u\nSHA1-Checksum: %s\n\n",
                                     static_cast<unsigned>(n), sum);
    // snprintf returns the length it would have needed, so a value of out_size or more means the
    // header was cut.
    if (header < 0 || header >= out_size) {
        out[0] = '\0';
        return nmw_set_errno(NMW_EFULL);
    }
    const int body = nmw_bytes_to_hex(out + header, out_size - header, static_cast<const uint8_t*>(bytes), n, 1);
    if (body < 0) {
        out[0] = '\0';
        return nmw_set_errno(NMW_EFULL);
    }
    nmw_set_errno(NMW_OK);
    return header + body;
}

int nmw_sha1_envelope_read(const char* text, int len, uint8_t* out, int out_size) {
    const char* header = nullptr;
    const char* body = nullptr;
    int header_len = 0;
    int body_len = 0;
    if (text == nullptr || out == nullptr || out_size < 0 ||
        nmw_split_header(text, len, &header, &header_len, &body, &body_len) != 0) {
        return nmw_set_errno(NMW_EFORMAT);
    }
    char length_text[32];
    if (nmw_header_value(header, header_len, "Content-Length", length_text, sizeof(length_text)) <= 0) {
        return nmw_set_errno(NMW_EFORMAT);
    }
    const unsigned long content_length = std::strtoul(length_text, nullptr, 10);
    if (content_length == 0) return nmw_set_errno(NMW_OK);
    char checksum[64];
    if (nmw_header_value(header, header_len, "SHA1-Checksum", checksum, sizeof(checksum)) != kSha1TextLength) {
        return nmw_set_errno(NMW_EFORMAT);
    }
    int total = 0;
    int pos = 0;
    while (pos < body_len && total < out_size) {
        // count goes in as the room left and comes back as the bytes decoded from one line. A
        // payload of 40 bytes takes two rounds: 32 bytes from 65 characters, then 8 bytes from 17.
        int count = out_size - total;
        int consumed = 0;
        nmw_hex_line_to_bytes(body + pos, body_len - pos, out + total, &count, &consumed);
        if (count == 0) break;
        total += count;
        pos += consumed;
    }
    // A buffer that is too small also ends here, since decoding stops at out_size and the total
    // falls short of Content-Length.
    if (static_cast<unsigned long>(total) != content_length) return nmw_set_errno(NMW_EFORMAT);
    char sum[kSha1TextLength + 1];
    nmw_sha1_text_of(out, static_cast<size_t>(total), sum);
    // By now out already holds the decoded bytes, so a caller may use them only when a length is
    // returned. The comparison is case-sensitive.
    if (std::strcmp(sum, checksum) != 0) return nmw_set_errno(NMW_EFORMAT);
    nmw_set_errno(NMW_OK);
    return total;
}

// ---- files ----

int nmw_read_config_file(const char* path, NmwConfigCallback callback) {
    return ForEachLine(path, "nmw_read_config_file", [&](int line_no, char* line) {
        if (line[0] == '#' || std::strlen(line) < 2) return 0;
        // The length is tested again after the line end is gone, so a line with a single character
        // is skipped like an empty one.
        nmw_chomp(line);
        if (std::strlen(line) < 2) return 0;
        // The first equals sign splits the line: a=b=c gives the name a and the value b=c. Spaces
        // are kept, and a line without the sign has an empty value. Both texts lie in the reused
        // line buffer, so a callback must copy what it wants to keep.
        char* eq = std::strchr(line, '=');
        const char* value = "";
        if (eq != nullptr) {
            *eq = '\0';
            value = eq + 1;
        }
        return callback(path, line_no, line, value);
    });
}

int nmw_read_lines(const char* path, NmwLineCallback callback) {
    return ForEachLine(path, "nmw_read_lines", [&](int line_no, char* line) {
        // Unlike the config reader, this passes lines starting with # and leaves the line end in
        // place.
        if (line[0] == '\0' || std::strcmp(line, "\n") == 0 || std::strcmp(line, "\r\n") == 0) return 0;
        return callback(path, line_no, line);
    });
}

// ---- allocation ----

void* nmw_malloc(size_t size) {
    void* p = g_alloc(size);
    nmw_log_printf_verbose("Note:10220 malloc(%u) returns %p\n", static_cast<unsigned>(size), p);
    nmw_set_errno(NMW_OK);
    // The error code says nothing about the allocation, so callers must test the pointer for null.
    return p;
}

void nmw_free(void* ptr) {
    nmw_log_printf_verbose("Note:10221 free(%p)\n", ptr);
    g_free(ptr);
}

void nmw_set_allocator(NmwAllocFn alloc_fn, NmwReallocFn realloc_fn, NmwFreeFn free_fn) {
    if (alloc_fn != nullptr) g_alloc = alloc_fn;
    if (realloc_fn != nullptr) g_realloc = realloc_fn;
    if (free_fn != nullptr) g_free = free_fn;
    // OpenSSL accepts this only before its first allocation; later it keeps
    // its own allocator, which stays consistent for its own blocks.
    CRYPTO_set_mem_functions(OpenSslAlloc, OpenSslRealloc, OpenSslFree);
}

// ---- hexadecimal and addresses ----

int nmw_bytes_to_hex(char* out, int out_size, const uint8_t* bytes, int n, int line_flag) {
    static const char kDigits[] = "0123456789abcdef";
    if (out == nullptr || out_size <= 0 || n < 0 || (n > 0 && bytes == nullptr)) return nmw_set_errno(NMW_EFULL);
    int pos = 0;
    out[0] = '\0';
    for (int i = 0; i < n; ++i) {
        // Needs room for two digits and the NUL. With line_flag a newline is added for each
        // started group of 32 bytes, so 33 bytes need 66 + 2 + 1 = 69 characters.
        if (pos + 2 >= out_size) {
            out[pos] = '\0';
            return nmw_set_errno(NMW_EFULL);
        }
        out[pos++] = kDigits[bytes[i] >> 4];
        out[pos++] = kDigits[bytes[i] & 0xF];
        // The last byte closes its line as well, which nmw_hex_line_to_bytes relies on to find the
        // line end.
        if (line_flag != 0 && ((i + 1) % kHexBytesPerLine == 0 || i == n - 1)) {
            if (pos + 1 >= out_size) {
                out[pos] = '\0';
                return nmw_set_errno(NMW_EFULL);
            }
            out[pos++] = '\n';
        }
    }
    out[pos] = '\0';
    nmw_set_errno(NMW_OK);
    return pos;
}

int nmw_hex_line_to_bytes(const char* text, int len, uint8_t* out, int* count, int* consumed) {
    // count carries the capacity in and the number of bytes out, so a null count converts nothing.
    // The return value is 0 in all cases; callers have to look at count and consumed.
    const int limit = (count != nullptr) ? *count : 0;
    if (count != nullptr) *count = 0;
    if (consumed != nullptr) *consumed = 0;
    if (text == nullptr || len <= 0) return 0;
    const void* lf = std::memchr(text, '\n', static_cast<size_t>(len));
    int line_len;
    int used;
    if (lf != nullptr) {
        // For 0aff followed by CR LF, at is 5, the line has 4 digits and used is 6, so the next
        // call starts right behind the LF.
        const int at = static_cast<int>(static_cast<const char*>(lf) - text);
        line_len = (at > 0 && text[at - 1] == '\r') ? at - 1 : at;
        used = at + 1;
    } else {
        // Without an LF, len must therefore include one character after the digits: 0aff with len
        // 4 yields one byte, with len 5 two.
        line_len = len - 1;  // the last character stands for the line end
        used = len;
    }
    int max = line_len / 2;
    if (max > limit) max = limit;
    const int converted = max > 0 ? nmw_hex_to_bytes_n(out, max, text, static_cast<size_t>(line_len)) : 0;
    if (count != nullptr) *count = converted;
    if (consumed != nullptr) *consumed = used;
    return 0;
}

void nmw_log_hexdump(const uint8_t* bytes, int n) {
    for (int i = 0; i < n; ++i) {
        nmw_log_printf("%02x ", bytes[i]);
        if ((i + 1) % 16 == 0) nmw_log_printf("\n");
    }
    nmw_log_printf("\n");
}

char* nmw_ipv4_text(const uint8_t* addr, int len, char* out, int size) {
    if (out == nullptr || size <= 0) return out;
    if (addr == nullptr || len != 4) {
        std::snprintf(out, static_cast<size_t>(size), "ERROR");
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%d.%d.%d.%d", addr[0], addr[1], addr[2], addr[3]);
    }
    return out;
}

char* nmw_ipv6_text(const uint8_t* addr, int len, char* out, int size) {
    if (out == nullptr || size <= 0) return out;
    if (addr == nullptr || len != 16) {
        std::snprintf(out, static_cast<size_t>(size), "ERROR");
        return out;
    }
    unsigned g[8];
    // Joins two bytes, high one first: 20 and 01 become 2001. Zero groups are written out, so the
    // loopback address reads 0:0:0:0:0:0:0:1, and the longest text needs 40 characters with its
    // NUL.
    for (int i = 0; i < 8; ++i) g[i] = (unsigned{addr[2 * i]} << 8) | addr[2 * i + 1];
    std::snprintf(out, static_cast<size_t>(size), "%x:%x:%x:%x:%x:%x:%x:%x", g[0], g[1], g[2], g[3], g[4], g[5], g[6],
                  g[7]);
    return out;
}

uint64_t nmw_get_clock_us() { return nmw_clock_us(); }

// ---- characters and hash ----

int nmw_is_hex_digit(int c) { return nmw_hex_nibble(static_cast<char>(c)) >= 0 && c >= 0 && c < 128 ? 1 : 0; }

int nmw_tolower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Upper-case letters count too, because the character is lowered before the test.
int nmw_is_lower_alnum(int c) {
    const int l = nmw_tolower(c);
    return ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) ? 1 : 0;
}

uint32_t nmw_elf_hash(const char* text) {
    uint32_t h = 0;
    if (text == nullptr) return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // Bytes from 0x80 up are added as negative numbers: 0xE9 adds -23. Reading them as
        // unsigned would change the hash of such texts.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            h ^= g >> 24;
            h ^= g;
        }
    }
    // The shift drops the low four bits, so texts that differ just in the last character can
    // collide: ab gives 0x672 and ac 0x673, and both end as 0x67. The result fits in 24 bits.
    return h >> 4;
}

// ---- bounded text routines ----

int nmw_copy_text(char* out, int size, const char* text) {
    if (out == nullptr || size <= 0) return (text != nullptr && text[0] != '\0') ? 1 : 0;
    const size_t len = text != nullptr ? std::strlen(text) : 0;
    // Returns 1 when text was cut: hello into a size of 4 leaves hel. A null text is copied as an
    // empty one.
    const size_t n = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
    if (n > 0) std::memcpy(out, text, n);
    out[n] = '\0';
    return n < len ? 1 : 0;
}

int nmw_copy_text_n(char* out, int size, const char* text, int n) {
    if (out == nullptr || size <= 0) return 0;
    int i = 0;
    if (text != nullptr) {
        for (; i < n && i < size - 1 && text[i] != '\0'; ++i) out[i] = text[i];
    }
    out[i] = '\0';
    return i;
}

char* nmw_strncpy_nul(char* out, int size, const void* bytes, int n) {
    if (out == nullptr || size <= 0) return out;
    if (n < 0) n = 0;
    const int m = n < size ? n : size;
    if (m > 0 && bytes != nullptr) std::memcpy(out, bytes, static_cast<size_t>(m));
    // When n reaches size, the copy fills the buffer and the NUL replaces its last byte: with n
    // and size both 8, seven bytes remain.
    out[n < size ? n : size - 1] = '\0';
    return out;
}

int nmw_strcat_checked(char* out, int size, const char* text) {
    if (out == nullptr || size <= 0 || text == nullptr) return nmw_set_errno(NMW_EFULL);
    // The search stops at size, so a buffer without a NUL is reported as full instead of being
    // read past its end.
    const void* nul = std::memchr(out, '\0', static_cast<size_t>(size));
    if (nul == nullptr) return nmw_set_errno(NMW_EFULL);
    const size_t cur = static_cast<size_t>(static_cast<const char*>(nul) - out);
    const size_t add = std::strlen(text);
    const size_t total = cur + add + 1;
    if (total > static_cast<size_t>(size)) return nmw_set_errno(NMW_EFULL);
    std::memcpy(out + cur, text, add + 1);
    nmw_set_errno(NMW_OK);
    // The result counts the NUL: appending cd to ab returns 5. When the sum does not fit, out has
    // not been touched.
    return static_cast<int>(total);
}

int nmw_find_nul(const void* bytes, int n) {
    if (bytes == nullptr || n <= 0) return -1;
    const void* p = std::memchr(bytes, '\0', static_cast<size_t>(n));
    return p == nullptr ? -1 : static_cast<int>(static_cast<const char*>(p) - static_cast<const char*>(bytes));
}

char* nmw_chomp(char* text) {
    if (text == nullptr) return text;
    size_t len = std::strlen(text);
    if (len > 0 && text[len - 1] == '\n') {
        text[--len] = '\0';
        // A CR is removed just as part of CR LF; one at the end without an LF stays.
        if (len > 0 && text[len - 1] == '\r') text[--len] = '\0';
    }
    return text;
}

const char* nmw_skip_separators(const char* text, int len, int* offset) {
    for (int i = 0; text != nullptr && i < len; ++i) {
        if (text[i] != ' ' && text[i] != ':' && text[i] != '\t') {
            if (offset != nullptr) *offset = i;
            return text + i;
        }
    }
    if (offset != nullptr) *offset = -1;
    return nullptr;
}

const char* nmw_nth_field_start(const char* text, char sep, int n) {
    // A text without the separator is returned whole for whatever n is given, so
    // nmw_copy_nth_field checks that case itself. Otherwise fields count from 0, and asking a,b
    // for field 2 gives null.
    if (text == nullptr || n <= 0 || std::strchr(text, sep) == nullptr) return text;
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        const char* q = std::strchr(p, sep);
        if (q == nullptr) {
            nmw_set_errno(NMW_ENOTFOUND);
            return nullptr;
        }
        p = q + 1;
    }
    return p;
}

int nmw_copy_nth_field(const char* text, char sep, int n, char* out, int size) {
    if (out == nullptr || size <= 0) return nmw_set_errno(NMW_EFULL);
    out[0] = '\0';
    if (text == nullptr || text[0] == '\0' || n < 0) return nmw_set_errno(NMW_ENOTFOUND);
    if (n > 0 && std::strchr(text, sep) == nullptr) return nmw_set_errno(NMW_ENOTFOUND);
    const char* start = nmw_nth_field_start(text, sep, n);
    if (start == nullptr) return nmw_set_errno(NMW_ENOTFOUND);
    int i = 0;
    for (; i < size - 1 && start[i] != '\0' && start[i] != sep; ++i) out[i] = start[i];
    out[i] = '\0';
    nmw_set_errno(NMW_OK);
    // The result is the length plus one, so an empty field, such as field 1 of a,,c, returns 1. A
    // field too long for out is cut without notice.
    return i + 1;
}

int nmw_nth_field_int(const char* text, char sep, int n, int64_t* value) {
    char field[kFieldIntMax + 1];
    // The field is cut to 19 characters before conversion, and one without leading digits gives 0
    // with NMW_OK. When it is missing, value stays as it was.
    if (nmw_copy_nth_field(text, sep, n, field, sizeof(field)) < 0) return NMW_ENOTFOUND;
    if (value != nullptr) *value = std::strtoll(field, nullptr, 10);
    return nmw_set_errno(NMW_OK);
}

int nmw_suffix_compare(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : 1;
    const size_t la = std::strlen(a);
    const size_t lb = std::strlen(b);
    // Compares the shorter text with the tail of the longer, so index.html and .html give 0 in
    // either order. The operands swap with the lengths, so use the result as equal or different,
    // not for sorting.
    return la >= lb ? std::strcmp(a + (la - lb), b) : std::strcmp(b + (lb - la), a);
}

int nmw_split_header(const char* text, int len, const char** header, int* header_len, const char** body,
                     int* body_len) {
    for (int i = 0; text != nullptr && i < len; ++i) {
        const bool line_start = (i == 0) || text[i - 1] == '\n';
        if (!line_start) continue;
        int empty = 0;  // length of an empty line starting at i
        if (text[i] == '\n') {
            empty = 1;
        } else if (text[i] == '\r' && i + 1 < len && text[i + 1] == '\n') {
            empty = 2;
        }
        if (empty == 0) continue;
        // The results point into text and share its lifetime. The header keeps its last newline:
        // for A: 1, two newlines and xy, header_len is 5 and body_len is 2.
        if (header != nullptr) *header = text;
        if (header_len != nullptr) *header_len = i;
        if (body != nullptr) *body = text + i + empty;
        if (body_len != nullptr) *body_len = len - i - empty;
        return nmw_set_errno(NMW_OK);
    }
    return nmw_set_errno(NMW_EFORMAT);
}

// Returns 0 for equal and 1 for different, as strcmp does, and a null argument counts as
// different. Texts that both end before n characters are equal.
int nmw_prefix_equal_nocase(const char* text, const char* name, int n) {
    if (text == nullptr || name == nullptr) return 1;
    for (int i = 0; i < n; ++i) {
        const int a = nmw_tolower(static_cast<unsigned char>(text[i]));
        const int b = nmw_tolower(static_cast<unsigned char>(name[i]));
        if (a != b) return 1;
        if (a == 0) return 0;
    }
    return 0;
}

int nmw_header_value(const char* header, int header_len, const char* name, char* out, int size) {
    SetEmpty(out, size);
    if (header == nullptr || name == nullptr || out == nullptr || size <= 0) return 0;
    const int name_len = static_cast<int>(std::strlen(name));
    int pos = 0;
    while (pos < header_len) {
        const void* lf = std::memchr(header + pos, '\n', static_cast<size_t>(header_len - pos));
        const int end = lf != nullptr ? static_cast<int>(static_cast<const char*>(lf) - header) : header_len;
        int line_end = end;
        if (line_end > pos && header[line_end - 1] == '\r') --line_end;
        const char* line = header + pos;
        const int line_len = line_end - pos;
        // Tests just the start of the line, so name should be the full header name. The first
        // match decides, and a missing header and an empty value both return 0.
        if (PrefixNoCase(line, line_len, name, name_len)) {
            int offset = 0;
            const char* value = nmw_skip_separators(line + name_len, line_len - name_len, &offset);
            if (value == nullptr) return 0;
            // offset counts from the end of the name: in Content-Length: 40 the line has 18
            // characters, the name 14 and the offset is 2, which leaves 2.
            int n = line_len - name_len - offset;
            if (n > size - 1) n = size - 1;
            std::memcpy(out, value, static_cast<size_t>(n));
            out[n] = '\0';
            return n;
        }
        pos = end + 1;
    }
    return 0;
}

int nmw_escape_text(char* out, int out_size, const uint8_t* bytes, int n) {
    // Asks for the worst case up front, so the loop needs no checks: 3 bytes require 7 characters
    // even if none is escaped. The 64-bit product cannot overflow for a large n.
    if (out == nullptr || n < 0 || (n > 0 && bytes == nullptr) || static_cast<int64_t>(out_size) < 2 * int64_t{n} + 1) {
        return nmw_set_errno(NMW_ETOOSHORT);
    }
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        char letter = 0;
        switch (bytes[i]) {
            case 0x00: letter = '0'; break;
            case '\n': letter = 'n'; break;
            case '\r': letter = 'r'; break;
            case 0x1A: letter = 'Z'; break;
            case '"': letter = '"'; break;
            case '\'': letter = '\''; break;
            case '\\': letter = '\\'; break;
            default: break;
        }
        if (letter != 0) {
            out[pos++] = '\\';
            out[pos++] = letter;
        } else {
            out[pos++] = static_cast<char>(bytes[i]);
        }
    }
    out[pos] = '\0';
    nmw_set_errno(NMW_OK);
    return pos;
}

int nmw_unescape_text(char* out, int out_size, const char* text) {
    if (out == nullptr || out_size <= 0 || text == nullptr) return nmw_set_errno(NMW_EFULL);
    int pos = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        char c = *p;
        // A lone backslash at the end has nothing to escape and is copied as it is.
        if (c == '\\' && p[1] != '\0') {
            ++p;
            switch (*p) {
                case '0': c = '\0'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 'Z': c = 0x1A; break;
                default: c = *p; break;  // quotes, backslash, and any other letter as itself
            }
        }
        // Room is checked per decoded character, so out needs just the decoded length plus one.
        // The output may contain NUL bytes, so callers should go by the returned length.
        if (pos >= out_size - 1) {
            out[pos] = '\0';
            return nmw_set_errno(NMW_EFULL);
        }
        out[pos++] = c;
    }
    out[pos] = '\0';
    nmw_set_errno(NMW_OK);
    return pos;
}
