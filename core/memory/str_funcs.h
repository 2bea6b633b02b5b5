#pragma once
// The engine's table of string, memory and formatting functions. Engine code
// reaches the C library only through it (directly by slot, or through the
// entry points below). Narrow text is code page 932, wide text is UTF-16.
//
// Compares return -1, 0 or 1 (units compared as unsigned). Case-insensitive
// compares fold ASCII letters for narrow text (trail bytes of double-byte
// characters are compared as bytes) and the cased letters of the Latin,
// Greek, Cyrillic and full-width Latin blocks for wide text.
//
// Wide formats follow the client's conventions: %s and %c take wide text,
// %S, %C, %hs and %hc narrow (code page 932) text, %ls and %lc wide text.
// %n is not supported and writes nothing.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace vanta {

struct StrFuncTable {
    void* (*copyBytes)(void*, const void*, size_t);                       // 0
    void* (*moveBytes)(void*, const void*, size_t);                       // 1
    int (*isLegalDoubleByte)(unsigned int);                               // 2
    size_t (*strLen)(const char*);                                        // 3
    size_t (*wcsLen)(const char16_t*);                                    // 4
    char* (*strCpy)(char*, const char*);                                  // 5
    char16_t* (*wcsCpy)(char16_t*, const char16_t*);                      // 6
    char* (*strNCpy)(char*, const char*, size_t);                         // 7
    char16_t* (*wcsNCpy)(char16_t*, const char16_t*, size_t);             // 8
    int (*strCmp)(const char*, const char*);                              // 9
    int (*wcsCmp)(const char16_t*, const char16_t*);                      // 10
    int (*strNCmp)(const char*, const char*, size_t);                     // 11
    int (*wcsNCmp)(const char16_t*, const char16_t*, size_t);             // 12
    int (*strICmp)(const char*, const char*);                             // 13
    int (*wcsICmp)(const char16_t*, const char16_t*);                     // 14
    int (*strNICmp)(const char*, const char*, size_t);                    // 15
    int (*wcsNICmp)(const char16_t*, const char16_t*, size_t);            // 16
    char* (*strChr)(const char*, int);                                    // 17
    char16_t* (*wcsChr)(const char16_t*, char16_t);                       // 18
    char* (*strStr)(const char*, const char*);                            // 19
    char16_t* (*wcsStr)(const char16_t*, const char16_t*);                // 20
    char* (*strRChr)(const char*, int);                                   // 21
    char16_t* (*wcsRChr)(const char16_t*, char16_t);                      // 22
    char* (*strChr2)(const char*, int);                                   // 23
    char16_t* (*wcsChr2)(const char16_t*, char16_t);                      // 24
    char* (*strStr2)(const char*, const char*);                           // 25
    char16_t* (*wcsStr2)(const char16_t*, const char16_t*);               // 26
    char* (*strRChr2)(const char*, int);                                  // 27
    char16_t* (*wcsRChr2)(const char16_t*, char16_t);                     // 28
    int (*vPrintf2)(const char*, va_list);                                // 29
    int (*vPrintf)(const char*, va_list);                                 // 30
    int (*vfPrintf)(FILE*, const char*, va_list);                         // 31
    int (*vfwPrintf)(FILE*, const char16_t*, va_list);                    // 32
    int (*vsnPrintf)(char*, size_t, const char*, va_list);                // 33
    int (*vsnwPrintf)(char16_t*, size_t, const char16_t*, va_list);       // 34
};
static_assert(sizeof(StrFuncTable) == 35 * sizeof(void (*)()), "35 slots");

extern const StrFuncTable kStrFuncTable;

size_t StrLen(const char* s);
size_t WcsLen(const char16_t* s);
int StrCmp(const char* a, const char* b);
int StrNCmp(const char* a, const char* b, size_t n);
int StrICmp(const char* a, const char* b);
int StrNICmp(const char* a, const char* b, size_t n);
char* StrChr(const char* s, int c);   // slot 17
char* StrChr2(const char* s, int c);  // slot 23
char* StrStr(const char* s, const char* sub);
char* StrRChr(const char* s, int c);
// Wide output to a stdio file writes the UTF-16LE units as they are, the way
// the client's UTF-16 text files hold them.
int VFPrintf(FILE* file, const char* format, va_list args);
int VFWPrintf(FILE* file, const char16_t* format, va_list args);
// Bounded output: the number of characters written (a terminator follows), or
// 0 with an empty buffer when the text and its terminator do not fit.
int VSNPrintf(char* buffer, size_t count, const char* format, va_list args);
int VSNWPrintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);

// Variadic forms of the bounded output.
int SNPrintf(char* buffer, size_t count, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int SNWPrintf(char16_t* buffer, size_t count, const char16_t* format, ...);

}  // namespace vanta
