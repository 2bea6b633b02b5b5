/*
 * Fills the engine's string function table and routes the named entry points through it. Narrow
 * operations mostly lean on the C library, while wide ones are written out here for 16-bit units.
 * All the wide and the case-insensitive compares share one loop that differs only in its folding
 * function. Wide formatting first builds the whole text in a string, then writes it out or copies
 * it if it fits.
 */
#include "core/memory/str_funcs.h"

#include <cstring>
#include <string>

#include "core/memory/cp932.h"
#include "core/memory/wide_format.h"

namespace vanta {
namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

unsigned char FoldNarrow(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Lower case of the cased letters of Latin-1, Latin Extended-A, Greek,
// Cyrillic and the full-width Latin letters; every other unit is its own.
char16_t FoldWide(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // In these two runs the capitals are odd, so 0x139 folds to 0x13A; elsewhere in the block
        // they are even, so 0x100 folds to 0x101.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
        if (c == 0x178) return 0xFF;
        // These have no partner beside them. Without this line the parity rule would turn 0x130
        // into 0x131, a different letter.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

// The difference is tested before the terminator, so a shorter string sorts first: "ab" against
// "abc" compares 0 with 'c' and gives -1. Equal units that are 0 end both strings, which is what
// lets the unbounded compares pass SIZE_MAX.
template <typename C, typename Fold>
int CompareN(const C* a, const C* b, size_t n, Fold fold) {
    for (size_t i = 0; i < n; ++i) {
        auto x = fold(a[i]);
        auto y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (a[i] == 0) return 0;
    }
    return 0;
}

auto Same = [](auto c) { return static_cast<std::make_unsigned_t<decltype(c)>>(c); };
// Going through unsigned char makes bytes from 0x80 up sort after ASCII even where char is signed.
auto FoldN = [](char c) { return FoldNarrow(static_cast<unsigned char>(c)); };

// Serves both the copy and the move slot, so overlapping ranges work in either. A zero count
// returns before the pointers are used.
void* CopyBytes(void* d, const void* s, size_t n) { return n ? std::memmove(d, s, n) : d; }
int IsLegalDoubleByte(unsigned int v) { return IsCp932DoubleByte(v) ? 1 : 0; }
size_t NarrowLen(const char* s) { return std::strlen(s); }
size_t WideLen(const char16_t* s) { return std::char_traits<char16_t>::length(s); }
char* NarrowCpy(char* d, const char* s) { return std::strcpy(d, s); }
char16_t* WideCpy(char16_t* d, const char16_t* s) {
    size_t i = 0;
    // The test looks at the unit just copied, so the terminator is copied too.
    do d[i] = s[i]; while (s[i++] != 0);
    return d;
}
char* NarrowNCpy(char* d, const char* s, size_t n) { return std::strncpy(d, s, n); }
// Follows strncpy: a short source is padded with zeros up to n, and a source of n or more units
// leaves no terminator.
char16_t* WideNCpy(char16_t* d, const char16_t* s, size_t n) {
    size_t i = 0;
    for (; i < n && s[i] != 0; ++i) d[i] = s[i];
    for (; i < n; ++i) d[i] = 0;
    return d;
}
int NarrowCmp(const char* a, const char* b) { return Sign(std::strcmp(a, b)); }
int WideCmp(const char16_t* a, const char16_t* b) { return CompareN(a, b, SIZE_MAX, Same); }
int NarrowNCmp(const char* a, const char* b, size_t n) { return Sign(std::strncmp(a, b, n)); }
int WideNCmp(const char16_t* a, const char16_t* b, size_t n) { return CompareN(a, b, n, Same); }
int NarrowICmp(const char* a, const char* b) { return CompareN(a, b, SIZE_MAX, FoldN); }
int WideICmp(const char16_t* a, const char16_t* b) { return CompareN(a, b, SIZE_MAX, FoldWide); }
int NarrowNICmp(const char* a, const char* b, size_t n) { return CompareN(a, b, n, FoldN); }
int WideNICmp(const char16_t* a, const char16_t* b, size_t n) { return CompareN(a, b, n, FoldWide); }
char* NarrowChr(const char* s, int c) { return const_cast<char*>(std::strchr(s, c)); }
char16_t* WideChr(const char16_t* s, char16_t c) {
    for (;; ++s) {
        // Matching comes before the end test, so searching for 0 finds the terminator.
        if (*s == c) return const_cast<char16_t*>(s);
        if (*s == 0) return nullptr;
    }
}
char* NarrowStr(const char* s, const char* sub) { return const_cast<char*>(std::strstr(s, sub)); }
char16_t* WideStr(const char16_t* s, const char16_t* sub) {
    size_t n = WideLen(sub);
    // An empty search string matches at the start, even when s is empty as well.
    if (n == 0) return const_cast<char16_t*>(s);
    for (; *s != 0; ++s)
        if (std::char_traits<char16_t>::compare(s, sub, n) == 0) return const_cast<char16_t*>(s);
    return nullptr;
}
char* NarrowRChr(const char* s, int c) { return const_cast<char*>(std::strrchr(s, c)); }
char16_t* WideRChr(const char16_t* s, char16_t c) {
    const char16_t* found = nullptr;
    for (;; ++s) {
        // Recorded before the end test, so a search for 0 returns the terminator here as well.
        if (*s == c) found = s;
        if (*s == 0) return const_cast<char16_t*>(found);
    }
}
int NarrowVPrintf(const char* f, va_list a) { return std::vprintf(f, a); }
int NarrowVFPrintf(FILE* file, const char* f, va_list a) { return std::vfprintf(file, f, a); }

int WideVFPrintf(FILE* file, const char16_t* f, va_list a) {
    std::u16string text;
    va_list copy;
    // The formatter takes a pointer to the list. A va_list parameter may have decayed from an
    // array to a pointer, so its own address could have the wrong type; the local copy avoids that
    // and leaves the caller's list unread.
    va_copy(copy, a);
    FormatWide(text, f, &copy);
    va_end(copy);
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t u : text) {
        // Low byte first whatever the host order: 0x3042 is written as 42 30.
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return -1;
    // Counts UTF-16 units, not the bytes written, which are twice as many.
    return static_cast<int>(text.size());
}

int NarrowVSNPrintf(char* buffer, size_t count, const char* f, va_list a) {
    if (buffer == nullptr || count == 0) return 0;
    va_list copy;
    va_copy(copy, a);
    int n = std::vsnprintf(buffer, count, f, copy);
    va_end(copy);
    // vsnprintf returns the length the full text needs, so equality already means the terminator
    // did not fit: with count 8, 7 characters pass and 8 are refused. The cut-off text is then
    // discarded, so a return of 0 can mean either empty output or failure.
    if (n < 0 || static_cast<size_t>(n) >= count) {
        buffer[0] = 0;
        return 0;
    }
    return n;
}

int WideVSNPrintf(char16_t* buffer, size_t count, const char16_t* f, va_list a) {
    if (buffer == nullptr || count == 0) return 0;
    std::u16string text;
    va_list copy;
    va_copy(copy, a);
    FormatWide(text, f, &copy);
    va_end(copy);
    // Equality is refused because the terminator needs one more unit.
    if (text.size() >= count) {
        buffer[0] = 0;
        return 0;
    }
    std::char_traits<char16_t>::copy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
}

}  // namespace

// The entries are positional and must follow the member order of StrFuncTable. Many neighbours
// share a signature, so swapping two of them would still compile. The second set of search slots
// repeats the functions of the first.
const StrFuncTable kStrFuncTable = {
    CopyBytes,   CopyBytes,   IsLegalDoubleByte, NarrowLen,      WideLen,      NarrowCpy,
    WideCpy,     NarrowNCpy,  WideNCpy,          NarrowCmp,      WideCmp,      NarrowNCmp,
    WideNCmp,    NarrowICmp,  WideICmp,          NarrowNICmp,    WideNICmp,    NarrowChr,
    WideChr,     NarrowStr,   WideStr,           NarrowRChr,     WideRChr,     NarrowChr,
    WideChr,     NarrowStr,   WideStr,           NarrowRChr,     WideRChr,     NarrowVPrintf,
    NarrowVPrintf, NarrowVFPrintf, WideVFPrintf, NarrowVSNPrintf, WideVSNPrintf,
};

size_t StrLen(const char* s) { return kStrFuncTable.strLen(s); }
size_t WcsLen(const char16_t* s) { return kStrFuncTable.wcsLen(s); }
int StrCmp(const char* a, const char* b) { return kStrFuncTable.strCmp(a, b); }
int StrNCmp(const char* a, const char* b, size_t n) { return kStrFuncTable.strNCmp(a, b, n); }
int StrICmp(const char* a, const char* b) { return kStrFuncTable.strICmp(a, b); }
int StrNICmp(const char* a, const char* b, size_t n) { return kStrFuncTable.strNICmp(a, b, n); }
char* StrChr(const char* s, int c) { return kStrFuncTable.strChr(s, c); }
char* StrChr2(const char* s, int c) { return kStrFuncTable.strChr2(s, c); }
// This and StrRChr go through the second set of search slots, unlike StrChr.
char* StrStr(const char* s, const char* sub) { return kStrFuncTable.strStr2(s, sub); }
char* StrRChr(const char* s, int c) { return kStrFuncTable.strRChr2(s, c); }
int VFPrintf(FILE* file, const char* f, va_list a) { return kStrFuncTable.vfPrintf(file, f, a); }
int VFWPrintf(FILE* file, const char16_t* f, va_list a) { return kStrFuncTable.vfwPrintf(file, f, a); }
int VSNPrintf(char* b, size_t n, const char* f, va_list a) { return kStrFuncTable.vsnPrintf(b, n, f, a); }
int VSNWPrintf(char16_t* b, size_t n, const char16_t* f, va_list a) {
    return kStrFuncTable.vsnwPrintf(b, n, f, a);
}

int SNPrintf(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = VSNPrintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int SNWPrintf(char16_t* buffer, size_t count, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = VSNWPrintf(buffer, count, format, args);
    va_end(args);
    return n;
}

}  // namespace vanta
