#pragma once
// Thai character clusters: a consonant with the vowel signs and tone marks
// placed above or below it is one unit for the caret, deletion, width
// measurement and input checks. Texts are zero-terminated UTF-16; characters
// outside the Thai block U+0E00..U+0E7F are clusters of one character.
#include <cstddef>

bool IsThaiChar(char16_t c);
// True when c can start a cluster (consonant, spacing or leading vowel,
// symbol or digit). *leading_vowel is set for a spacing or leading vowel,
// *symbol for a symbol or digit; either may be null.
bool ClassifyThaiChar(char16_t c, bool* leading_vowel, bool* symbol);
bool IsThaiSymbolOrDigit(char16_t c);
// True for the marks and signs that join the cluster before them.
bool IsThaiJoiningChar(char16_t c);

// Characters in the cluster at p: a consonant with the joining characters
// after it, 1 for any other character, 0 at the terminator.
size_t ThaiClusterLength(const char16_t* p);
const char16_t* NextThaiCluster(const char16_t* p);
// Start of the cluster that ends just before p, never before begin.
const char16_t* PrevThaiCluster(const char16_t* begin, const char16_t* p);

// Input order inside a cluster of n characters: a consonant may take one
// upper or lower vowel and then one tone mark; SARA AM and THANTHAKHAT only
// come last.
bool IsValidThaiCluster(const char16_t* p, size_t n);
// Every Thai cluster of the text is valid.
bool IsValidThaiText(const char16_t* text);
