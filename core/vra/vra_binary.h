#pragma once
// The body of a binary resource document: a depth-first serialisation of the
// tree with names as indexes into the string archive. Fields are little-endian
// u32 at multiples of 4 of the body, element arrays at their type's alignment.
#include <cstdint>

#include "core/memory/array.h"
#include "core/memory/tstring.h"
#include "core/vra/ref_handle.h"

class StringArchive;

namespace vanta {

class vntBuffer;
class vntMemStream;
class vntNode;
class vntVRANode;
class vntVRAValue;

// Name index written for an empty name: it lies outside every archive, so
// the reader leaves the name empty, and the archive never holds an empty
// string before its end.
inline constexpr uint32_t kVraNoName = 0xFFFFFFFFu;

struct VraBodyReader {
    vntBuffer& body;
    const StringArchive& archive;
    bool tooDeep = false;  // a node nested deeper than kVraMaxDepth was met
};

// A node record and everything below it; null when its fields cannot be read.
vntTHandle<vntVRANode> ReadVraNode(VraBodyReader& reader, uint32_t depth = 0);
// A value record appended to node; null when the record was dropped.
vntVRAValue* ReadVraValue(VraBodyReader& reader, vntVRANode& node);

void WriteVraNode(const vntNode& node, vntTArray<vntString>& strings, vntMemStream& body);
void WriteVraValue(const vntVRAValue& value, vntTArray<vntString>& strings, vntMemStream& body);
// Index of the text in the list, appending it when new; null stands for " ".
uint32_t InternVraString(vntTArray<vntString>& strings, const char* text);

}  // namespace vanta
