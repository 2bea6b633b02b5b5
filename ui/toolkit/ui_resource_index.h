#pragma once
// vanta::vntUIResourceIndex: what the layout and animation managers share.
// A list document names the data documents and says which one holds which
// named node; nodes are read from their data document on first use and kept
// in a node cache of at most 32, the least recently used one going first.
#include <cstdint>

#include "core/memory/array.h"
#include "core/memory/map.h"
#include "core/memory/tstring.h"
#include "core/vra/data_vra.h"
#include "core/vra/list_vra.h"
#include "core/vra/node_cache.h"
#include "core/vra/vra_node.h"

namespace vanta {

class vntUIResourceIndex {
public:
    vntUIResourceIndex() = default;
    vntUIResourceIndex(const vntUIResourceIndex&) = delete;
    vntUIResourceIndex& operator=(const vntUIResourceIndex&) = delete;

    // Forgets the file names, the name index and every cached node.
    void Clear();
    // Copies the list's file names and its item -> file index pairs (a name
    // met again takes the later index). Items without a name can never be
    // asked for and are passed over. False, with the index emptied, when
    // memory runs out.
    bool LoadListEntries(const vntListVRA& list);
    // The cached node of the name, now the most recently used; null when the
    // cache holds none (or holds something that is not a document node).
    vntVRANode* FindCached(const char* name);
    // The data document that holds the name, or null when the list named none.
    const char* FindFile(const char* name) const;
    // Puts the document's first entry of the name into the cache; null when
    // it has none or the cache already holds the name. The node outlives the
    // document through the cache's reference.
    vntVRANode* CacheEntry(const vntDataVRA& document, const char* name);

    vntNodeCache& Cache() { return cache_; }
    uint32_t FileCount() const { return files_.Count(); }
    uint32_t IndexCount() const { return index_.Count(); }

private:
    vntTArray<vntString> files_;
    vntTMap<vntString, uint32_t> index_;
    vntNodeCache cache_;
};

// The named node of a data document of the class, loaded through the file
// loader and cached; null when the file does not load or lacks the name.
template <typename DataDocument>
vntVRANode* LoadIndexedNode(vntUIResourceIndex& index, const char* path, const char* name) {
    DataDocument document;
    if (path == nullptr || name == nullptr || !document.Load(path)) return nullptr;
    return index.CacheEntry(document, name);
}

// The named node: from the cache, else from the data document the list
// named for it through the manager's own LoadData.
template <typename Manager>
vntVRANode* FindIndexedNode(Manager& manager, vntUIResourceIndex& index, const char* name) {
    if (name == nullptr) return nullptr;
    if (vntVRANode* cached = index.FindCached(name)) return cached;
    const char* path = index.FindFile(name);
    return path != nullptr ? manager.LoadData(path, name) : nullptr;
}

}  // namespace vanta
