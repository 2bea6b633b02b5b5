#pragma once
// The deepest element nesting of an XML text, counted before a document is
// handed to the recursive parser: readers refuse texts nested deeper than
// they can take.
#include <cstdint>

// Comments, declarations, processing instructions, CDATA and quoted
// attribute values are skipped; the text ends at its first zero.
int32_t XmlNestingDepth(const char* text);
