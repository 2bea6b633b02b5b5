#pragma once
// The text form of resource documents: "{name" opens a node, "}" closes it,
// "(name type[count] elements)" adds a value to the current node.
#include <cstdint>

namespace vanta {

class TextTokenizer;
class vntBuffer;
class vntVRANode;

// Size of the reader's token buffer: a token holds at most 255 characters.
inline constexpr uint32_t kVraTextLineSize = 256;
// Size of the reader's line buffer: room for every line the dump writes (a
// 255-character string or eight floats behind the indentation of the deepest
// accepted node). A longer line fails the read.
inline constexpr uint32_t kVraTextLineBuffer = 4096;

// Parses one value after its "(" and appends it to node.
bool ParseVraTextValue(TextTokenizer& tokenizer, vntBuffer& source, vntVRANode& node);

// The type code of a keyword (compared over the keyword's own length, in the
// order int8 ... string), or -1.
int32_t VraTypeFromKeyword(const char* text);
// The keyword of a type code, or null.
const char* VraTypeKeyword(int32_t type);

}  // namespace vanta
