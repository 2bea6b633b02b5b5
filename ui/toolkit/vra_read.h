#pragma once
// Reading typed values of resource document nodes for the toolkit's
// document readers. A value holding fewer elements than its reader needs
// counts as absent, so no reader looks past the elements a document gave.
#include <cstdint>
#include <cstring>

#include "core/vra/vra_node.h"

namespace vanta {

// The first n elements of the node's value of the name and element type.
template <typename T>
bool ReadVraElements(const vntVRANode& node, const char* name, int32_t type, T* out, uint32_t n) {
    const vntVRAValue* value = node.FindValue(name, type);
    if (value == nullptr || value->Count() < n) return false;
    std::memcpy(out, value->Data(), sizeof(T) * n);
    return true;
}

// The node's first "name" string, or null.
inline const char* VraNodeName(const vntVRANode& node) {
    const vntVRAValue* name = node.FindValue("name", kVraString);
    return name != nullptr ? name->GetString(0) : nullptr;
}

// Calls visit(child) for each child of parent that is a document node named
// childName, in order, until visit answers false (then false).
template <typename Visit>
bool ForEachVraChild(const vntNode& parent, const char* childName, Visit visit) {
    for (uint32_t i = 0; i < parent.ChildCount(); ++i) {
        const vntVRANode* child = AsVRANode(parent.Child(i));
        if (child != nullptr && NameEquals(child->Name(), childName) && !visit(*child)) return false;
    }
    return true;
}

}  // namespace vanta
