/*
 * Turns motion files or memory images into shared clips stored under normalised names. Load and
 * LoadFromMemory return a cached entry without parsing; otherwise Reserve makes room and Insert
 * records the parsed entry in both the map and the byte budget. Those two must change together, so
 * eviction, replacement and clearing touch both. Methods call one another while holding the lock,
 * so it has to be one that the same thread can take again.
 */
#include "engine3d/motion_cache.h"

#include <memory>
#include <span>

#include "core/memory/cl_buffer.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/resource_cache.h"

namespace {

bool Parse(dxMotionData& motion, const uint8_t* data, size_t size) {
    // LoadFromMemory refuses a motion that already has keys, so the motion is emptied first.
    motion.Clear();
    return data != nullptr && motion.LoadFromMemory(std::span<const uint8_t>(data, size));
}

}  // namespace

dxMHMotionCache dxMotionCache::Find(const std::string& name) const {
    dxCacheLockKeeper lock(kCacheLock1);
    auto it = entries_.find(NormalizeResourceName(name));
    return it == entries_.end() ? dxMHMotionCache() : it->second;
}

dxMHMotionCache dxMotionCache::LoadFromMemory(const std::string& name, const uint8_t* data, size_t size) {
    dxCacheLockKeeper lock(kCacheLock1);
    dxMHMotionCache found = Find(name);
    if (found.Get()) return found;
    if (!Reserve(size)) return {};
    auto entry = std::make_unique<dxMotionCacheObj>();
    if (!Parse(entry->motion, data, size)) return {};
    entry->name = NormalizeResourceName(name);
    entry->size = static_cast<uint32_t>(size);
    const std::string key = entry->name;
    return Insert(key, entry.release());
}

dxMHMotionCache dxMotionCache::Load(const std::string& name) {
    dxCacheLockKeeper lock(kCacheLock1);
    dxMHMotionCache found = Find(name);
    if (found.Get()) return found;
    const std::string key = NormalizeResourceName(name);
    cl::clBuffer file;
    auto entry = std::make_unique<dxMotionCacheObj>();
    if (!ReadDataFile(key, file) || !Parse(entry->motion, file.Storage(), file.Size())) return {};
    entry->name = key;
    entry->size = file.Size();
    // The size is known only once the file is read, so room is made here. The unique_ptr still
    // owns the entry, so a refusal frees it.
    if (!Reserve(entry->size)) return {};
    return Insert(key, entry.release());
}

dxMHMotionCache dxMotionCache::Reload(const std::string& name) {
    dxCacheLockKeeper lock(kCacheLock1);
    dxMHMotionCache found = Find(name);
    if (!found.Get()) return Load(name);
    // A fresh entry takes the name: models still bound to the old clip keep
    // it (their skeletons point into its poses) until they set a motion again.
    cl::clBuffer file;
    auto entry = std::make_unique<dxMotionCacheObj>();
    // On failure the new entry is dropped and the caller gets the handle to the old one, which is
    // still in the map.
    if (!ReadDataFile(found->name, file) || !Parse(entry->motion, file.Storage(), file.Size())) return found;
    entry->name = found->name;
    entry->size = file.Size();
    const std::string key = entry->name;
    return Insert(key, entry.release());
}

bool dxMotionCache::Reserve(uint64_t bytes) {
    dxCacheLockKeeper lock(kCacheLock1);
    return budget_.Reserve(bytes, [this](const std::string& name) -> uint64_t {
        auto it = entries_.find(name);
        if (it == entries_.end()) return 0;
        // Read before the erase, which may destroy the entry if the map held its last handle.
        const uint64_t size = it->second.Get() ? it->second->size : 0;
        entries_.erase(it);  // holders keep the motion alive
        return size;
    });
}

// Takes ownership of the entry: callers release their unique_ptr into it, and the handle made here
// owns it from then on.
dxMHMotionCache dxMotionCache::Insert(const std::string& name, dxMotionCacheObj* entry) {
    dxCacheLockKeeper lock(kCacheLock1);
    if (entry == nullptr) return {};
    const uint32_t size = entry->size;
    dxMHMotionCache handle;
    handle.Reset(entry);
    if (!handle.Get()) return {};
    auto previous = entries_.find(name);
    // The replaced entry's bytes leave the budget before the new ones enter: a 3000-byte clip
    // reloaded as 5000 bytes is removed as 3000 and added as 5000, so the name is not counted
    // twice.
    if (previous != entries_.end()) budget_.Remove(name, previous->second.Get() ? previous->second->size : 0);
    budget_.Add(name, size);
    entries_.insert_or_assign(name, handle);
    return handle;
}

void dxMotionCache::Clear() {
    dxCacheLockKeeper lock(kCacheLock1);
    budget_.Clear();
    entries_.clear();
}

void dxMotionCache::SetLimit(uint64_t bytes) {
    dxCacheLockKeeper lock(kCacheLock1);
    budget_.SetLimit(bytes);
}

uint64_t dxMotionCache::Limit() const {
    dxCacheLockKeeper lock(kCacheLock1);
    return budget_.Limit();
}

uint64_t dxMotionCache::Total() const {
    dxCacheLockKeeper lock(kCacheLock1);
    return budget_.Total();
}

size_t dxMotionCache::Count() const {
    dxCacheLockKeeper lock(kCacheLock1);
    return entries_.size();
}
