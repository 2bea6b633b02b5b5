/*
 * Picks a document's text or binary form from its path, swaps its root and fetches files through
 * the shared loader.
 */
#include "core/vra/vra.h"

#include "core/fs/file_loader.h"
#include "core/memory/byte_buffer.h"
#include "core/memory/str_funcs.h"

namespace vanta {

bool IsVraTextPath(const char* path) {
    if (path == nullptr) return false;
    const char* dot = StrRChr(path, '.');
    // "a.vra.bak" compares ".bak" and so counts as binary, as does a path without a dot.
    return dot != nullptr && StrICmp(dot, ".vra") == 0;
}

vntTHandle<vntNode> vntVRA::SetRoot(vntNode* node) {
    // Moved out first, so the old tree outlives the swap until the caller drops the returned
    // handle.
    vntTHandle<vntNode> previous = std::move(root_);
    root_.Reset(node);
    return previous;
}

bool LoadVraFile(const char* path, vntBuffer& buffer) {
    const vntFileLoader* loader = GetFileLoader();
    return loader != nullptr && path != nullptr && loader->OpenFile(path, buffer);
}

bool vntVRA::ReadVraDocument(const char* path, const void* data, uint32_t size) {
    if (IsVraTextPath(path)) return ReadVraText(static_cast<const char*>(data), size);
    return ReadVraBinary(data, size);
}

bool vntVRA::SaveVraDocument(const char* path) const {
    return IsVraTextPath(path) ? DumpVraText(path) : SaveVraBinary(path);
}

}  // namespace vanta
