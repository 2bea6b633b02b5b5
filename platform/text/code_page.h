#pragma once
// Conversions between narrow text in a code page and UTF-16 wide text (the
// roles of MultiByteToWideChar and WideCharToMultiByte).
//
// Code pages are named by their Windows numbers. The system ANSI code page
// (kCodePageAnsi, 0) is UTF-8 on this system: Linux file names, command lines
// and terminals are UTF-8, so the client's paths and arguments round-trip
// through it unchanged, whatever script they are in. UTF-8 and UTF-16LE are
// converted here; every other page (932, 1252, ...) goes through the C
// library's iconv, as "CP<number>".
//
// Conversions never fail on bad input: a byte sequence that is not a
// character of the page becomes U+FFFD, a character the page cannot hold
// becomes '?' (U+FFFD's bytes in UTF-8), and the result counts them, so a
// caller that wants strict conversion checks replaced == 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using CodePage = uint32_t;

inline constexpr CodePage kCodePageAnsi = 0;
inline constexpr CodePage kCodePage932 = 932;  // Japanese, Shift-JIS with the Windows extensions
inline constexpr CodePage kCodePage1252 = 1252;  // Western European
inline constexpr CodePage kCodePageUtf16Le = 1200;
inline constexpr CodePage kCodePageUtf8 = 65001;

// The page the system ANSI code page stands for (UTF-8).
CodePage AnsiCodePage();
// kCodePageAnsi becomes AnsiCodePage(); other numbers stay.
CodePage ResolveCodePage(CodePage page);
bool IsCodePageSupported(CodePage page);

struct WideText {
    std::u16string text;
    size_t replaced = 0;     // input sequences that were no character of the page
    bool supported = false;  // false: unknown page, text stays empty
};

struct NarrowText {
    std::string text;
    size_t replaced = 0;  // characters the page cannot hold, and lone surrogates
    bool supported = false;
};

// Narrow bytes in the page -> UTF-16. For 1200 the bytes are UTF-16LE units;
// an odd last byte counts as replaced.
WideText MultiByteToWide(CodePage page, std::string_view bytes);
// UTF-16 -> narrow bytes in the page. For 1200 the units are written as
// UTF-16LE bytes unchanged.
NarrowText WideToMultiByte(CodePage page, std::u16string_view text);

}  // namespace platform
