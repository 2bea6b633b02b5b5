/*
 * Pairs a recency list, which holds the node references, with a name index whose values point at
 * the list's entries. A name has one entry in both, so adding, moving or dropping one has to
 * change the two together. A lookup moves its entry to the tail, which leaves the next one to
 * evict at the head.
 */
#include "core/vra/node_cache.h"

namespace vanta {

bool vntNodeCache::Add(const char* name, vntNode* node) {
    if (name == nullptr || name[0] == 0 || node == nullptr || index_.Find(name)) return false;
    if (recency_.Count() >= capacity_) EvictOldest();
    Recency::Node* entry = recency_.PushBack(vntTHandle<vntNode>(node));
    if (entry == nullptr) return false;
    if (!index_.Insert(name, entry)) {  // no entry in the list that the index cannot find
        recency_.Unlink(entry);
        recency_.FreeNode(entry);
        return false;
    }
    return true;
}

vntNode* vntNodeCache::Find(const char* name) {
    auto it = index_.Find(name);
    if (!it) return nullptr;
    Recency::Node* entry = it.node->value;
    if (entry != recency_.Tail()) {
        // Keeps the node alive while its list entry, which may hold the last reference, is freed.
        vntTHandle<vntNode> node = entry->value;
        recency_.Unlink(entry);
        recency_.FreeNode(entry);
        // The freed list node is reused, so this cannot run out of memory.
        entry = recency_.PushBack(node);
        if (entry == nullptr) {
            index_.Erase(it);
            return nullptr;
        }
        it.node->value = entry;
    }
    return entry->value.Get();
}

void vntNodeCache::Remove(const char* name) {
    auto it = index_.Find(name);
    if (!it) return;
    Recency::Node* entry = it.node->value;
    index_.Erase(it);
    recency_.Unlink(entry);
    recency_.FreeNode(entry);
}

void vntNodeCache::EvictOldest() {
    Recency::Node* head = recency_.Head();
    if (head == nullptr) return;
    // A list entry does not know its name, so the index is walked for the value that points at the
    // head.
    for (auto it = index_.First(); it; it = index_.Next(it)) {
        if (it.node->value != head) continue;
        index_.Erase(it);
        recency_.Unlink(head);
        recency_.FreeNode(head);
        return;
    }
}

void vntNodeCache::SetCapacity(uint32_t n) {
    const uint32_t capacity = n > 1 ? n : 1;
    while (recency_.Count() > capacity) {
        const uint32_t before = recency_.Count();
        EvictOldest();
        // An eviction that removed nothing would otherwise repeat forever.
        if (recency_.Count() == before) break;
    }
    capacity_ = capacity;
}

void vntNodeCache::Clear() {
    recency_.Clear();
    index_.RemoveAll();
}

}  // namespace vanta
