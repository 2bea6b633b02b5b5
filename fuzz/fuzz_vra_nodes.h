#pragma once
// Shared by the interface resource fuzz targets: the input read as a node
// document (text form, else binary) and a bounded walk over its nodes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vra/vra.h"

namespace fuzz_vra_nodes {

// The document of the bytes; false when neither form reads. The bytes are
// copied to a buffer of their exact size, so overreads are caught.
inline bool ReadDocument(const uint8_t* data, size_t size, vanta::vntVRA& doc) {
    if (size > UINT32_MAX) return false;
    std::vector<char> bytes(data, data + size);
    const auto length = static_cast<uint32_t>(bytes.size());
    return doc.ReadVraText(bytes.data(), length) || doc.ReadVraBinary(bytes.data(), length);
}

// Calls visit(node) on the document nodes under and including root, depth
// first, at most limit of them, so that deep or wide trees stay quick.
template <typename Visit>
void ForEachDocumentNode(vanta::vntNode* root, uint32_t limit, Visit visit) {
    std::vector<vanta::vntNode*> pending{root};
    uint32_t visited = 0;
    while (!pending.empty() && visited < limit) {
        vanta::vntNode* node = pending.back();
        pending.pop_back();
        if (vanta::vntVRANode* vra = vanta::AsVRANode(node)) {
            visit(*vra);
            ++visited;
        }
        for (uint32_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
    }
}

}  // namespace fuzz_vra_nodes
