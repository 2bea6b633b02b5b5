#include "engine3d/motion_cache.h"

#include <atomic>
#include <memory>

#include "core/memory/cl_buffer.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/resource_cache.h"

namespace {

std::atomic<dxMotionParser> g_parser{nullptr};

bool Parse(dxMotionData& motion, const uint8_t* data, size_t size) {
    dxMotionParser parser = g_parser.load(std::memory_order_acquire);
    motion.Clear();
    return parser != nullptr && data != nullptr && parser(motion, data, size);
}

// The file of that name through the wrapper's reader.
bool ReadFile(const std::string& name, cl::clBuffer& buffer) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    return wrapper != nullptr && wrapper->fileReader && wrapper->fileReader(name, buffer);
}

}  // namespace

void SetMotionParser(dxMotionParser parser) { g_parser.store(parser, std::memory_order_release); }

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
    if (!ReadFile(key, file) || !Parse(entry->motion, file.Storage(), file.Size())) return {};
    entry->name = key;
    entry->size = file.Size();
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
    if (!ReadFile(found->name, file) || !Parse(entry->motion, file.Storage(), file.Size())) return found;
    entry->name = found->name;
    entry->size = file.Size();
    const std::string key = entry->name;
    return Insert(key, entry.release());
}

bool dxMotionCache::Reserve(uint64_t bytes) {
    dxCacheLockKeeper lock(kCacheLock1);
    if (bytes > limit_) return false;
    if (total_ + bytes <= limit_) return true;
    if (order_.empty()) return false;
    uint64_t freed = 0;
    while (!order_.empty() && freed < bytes) {
        auto it = entries_.find(order_.front());
        if (it != entries_.end()) {
            const uint32_t size = it->second.Get() ? it->second->size : 0;
            freed += size;
            total_ -= std::min<uint64_t>(total_, size);
            entries_.erase(it);
        }
        order_.pop_front();
    }
    return true;
}

dxMHMotionCache dxMotionCache::Insert(const std::string& name, dxMotionCacheObj* entry) {
    dxCacheLockKeeper lock(kCacheLock1);
    if (entry == nullptr) return {};
    const uint32_t size = entry->size;
    dxMHMotionCache handle;
    handle.Reset(entry);
    if (!handle.Get()) return {};
    auto previous = entries_.find(name);
    if (previous != entries_.end()) {
        // The replaced entry leaves the budget and the order list with its name.
        if (previous->second.Get()) total_ -= std::min<uint64_t>(total_, previous->second->size);
        order_.remove(name);
    }
    total_ += size;
    entries_.insert_or_assign(name, handle);
    order_.push_back(name);
    return handle;
}

void dxMotionCache::Clear() {
    dxCacheLockKeeper lock(kCacheLock1);
    total_ = 0;
    entries_.clear();
    order_.clear();
}

void dxMotionCache::SetLimit(uint64_t bytes) {
    dxCacheLockKeeper lock(kCacheLock1);
    limit_ = bytes;
}

uint64_t dxMotionCache::Limit() const {
    dxCacheLockKeeper lock(kCacheLock1);
    return limit_;
}

uint64_t dxMotionCache::Total() const {
    dxCacheLockKeeper lock(kCacheLock1);
    return total_;
}

size_t dxMotionCache::Count() const {
    dxCacheLockKeeper lock(kCacheLock1);
    return entries_.size();
}
