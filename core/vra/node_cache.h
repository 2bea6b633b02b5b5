#pragma once
// vanta::vntNodeCache: keeps loaded entry nodes by name, at most a capacity
// of them (32 by default), forgetting the least recently used one. The cache
// holds one reference per node, so a cached node outlives its document.
#include <cstdint>

#include "core/memory/list.h"
#include "core/memory/map.h"
#include "core/memory/tstring.h"
#include "core/vra/ref_handle.h"
#include "core/vra/vra_node.h"

namespace vanta {

class vntNodeCache {
public:
    static constexpr uint32_t kDefaultCapacity = 32;

    vntNodeCache() = default;
    virtual ~vntNodeCache() { Clear(); }
    vntNodeCache(const vntNodeCache&) = delete;
    vntNodeCache& operator=(const vntNodeCache&) = delete;

    // False when the name is cached already (the old node stays), for an
    // empty name or a null node, or when memory runs out. A full cache first
    // forgets its least recently used node.
    virtual bool Add(const char* name, vntNode* node);
    // The node (not counted), now the most recently used; null when absent.
    virtual vntNode* Find(const char* name);
    virtual void Remove(const char* name);
    virtual void Clear();
    // At least 1; forgets the least recently used nodes beyond it.
    virtual void SetCapacity(uint32_t n);
    virtual uint32_t GetCapacity() const { return capacity_; }
    virtual uint32_t GetCount() const { return recency_.Count(); }
    virtual void EvictOldest();

private:
    using Recency = vntTList<vntTHandle<vntNode>>;

    uint32_t capacity_ = kDefaultCapacity;
    Recency recency_;  // least recently used at the head
    vntTMap<vntString, Recency::Node*> index_;
};

}  // namespace vanta
