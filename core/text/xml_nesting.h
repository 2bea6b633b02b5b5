#pragma once
// The deepest element nesting of an XML text, counted before a document is
// handed to the recursive parser: readers refuse texts nested deeper than
// they can take.
#include <cstdint>
#include <string>
#include <string_view>

// Comments, declarations, processing instructions, CDATA and quoted
// attribute values are skipped; the text ends at its first zero.
int32_t XmlNestingDepth(const char* text);

// The text to hand the parser: the bytes up to their first zero, followed by
// four zero bytes. The parser steps over a multi-byte character's whole
// length, so a lead byte at the end would carry it past a single terminator.
inline constexpr size_t kXmlParserPadding = 4;
std::string XmlParserText(std::string_view bytes);
