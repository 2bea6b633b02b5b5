/*
 * Fills and queries the name-to-file index and the node cache beside it. LoadListEntries copies
 * the file names first, then the pairs that point into them; FindFile turns a name into a path,
 * and CacheEntry keeps a node found in such a document.
 */
#include "ui/toolkit/ui_resource_index.h"

namespace vanta {

void vntUIResourceIndex::Clear() {
    files_.Reserve(0);
    index_.RemoveAll();
    cache_.Clear();
}

bool vntUIResourceIndex::LoadListEntries(const vntListVRA& list) {
    for (uint32_t i = 0; i < list.GetFileCount(); ++i) {
        if (!files_.Append(list.GetFileName(i))) {
            Clear();
            return false;
        }
    }
    for (uint32_t i = 0; i < list.GetItemCount(); ++i) {
        const vntString name = list.GetItemName(i);
        const int32_t file = list.GetItemFile(i);
        if (name.IsEmpty() || file < 0) continue;
        if (!index_.Insert(name.Text(), static_cast<uint32_t>(file))) {
            Clear();
            return false;
        }
    }
    return true;
}

vntVRANode* vntUIResourceIndex::FindCached(const char* name) { return AsVRANode(cache_.Find(name)); }

const char* vntUIResourceIndex::FindFile(const char* name) const {
    const auto entry = index_.Find(name);
    if (!entry) return nullptr;
    const uint32_t file = entry.node->value;
    // LoadListEntries turns away only negative file numbers, so the upper bound is checked here:
    // with 3 files, an entry holding 3 gives null.
    return file < files_.Count() ? files_[file].Text() : nullptr;
}

vntVRANode* vntUIResourceIndex::CacheEntry(const vntDataVRA& document, const char* name) {
    vntVRANode* node = AsVRANode(document.FindEntryNode(name));
    if (node == nullptr || !cache_.Add(name, node)) return nullptr;
    return node;
}

}  // namespace vanta
