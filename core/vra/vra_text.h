#pragma once
// The text form of resource documents: "{name" opens a node, "}" closes it,
// "(name type[count] elements)" adds a value to the current node.
#include <cstdint>

namespace vanta {

class TextTokenizer;
class vntBuffer;
class vntVRANode;

// Size of the reader's line and token buffers.
inline constexpr uint32_t kVraTextLineSize = 256;

// Parses one value after its "(" and appends it to node.
bool ParseVraTextValue(TextTokenizer& tokenizer, vntBuffer& source, vntVRANode& node);

// The type code of a keyword (compared over the keyword's own length, in the
// order int8 ... string), or -1.
int32_t VraTypeFromKeyword(const char* text);
// The keyword of a type code, or null.
const char* VraTypeKeyword(int32_t type);

}  // namespace vanta
