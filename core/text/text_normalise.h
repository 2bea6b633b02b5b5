#pragma once
// Width and case folding of wide text, so that full-width and half-width
// forms and upper and lower case of the same letters compare equal.
#include <string>
#include <string_view>

// Full-width ASCII, the ideographic space, full-width signs, katakana (voiced
// ones split into base and sound mark) and Hangul letters to their
// half-width forms; every other character stays.
std::u16string ToHalfWidth(std::u16string_view text);
// The reverse: ASCII, half-width signs, katakana (a base followed by its
// sound mark joins into one voiced letter) and Hangul to full-width forms.
std::u16string ToFullWidth(std::u16string_view text);
// Upper case of the Latin, Greek and Cyrillic letters.
std::u16string ToUpperCase(std::u16string_view text);
char16_t ToUpperChar(char16_t c);

// Half-width forms, then upper case, then full-width forms: "a", full-width
// "a" and full-width "A" all end as full-width "A".
std::u16string NormaliseText(std::u16string_view text);
