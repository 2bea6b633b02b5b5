#pragma once
// Name-keyed caches of shared engine resources. The map holds counted
// handles; callers own the objects through owning handles, and an object
// takes its name out of the map when its last owner lets it go. Every map
// access holds one of the device wrapper's cache locks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine3d/resource_handle.h"

// Longest resource name in bytes; keys are copied into buffers one longer.
inline constexpr size_t kResourceNameMax = 260;
inline constexpr size_t kResourceKeyBuffer = kResourceNameMax + 1;

// The key of a name: ASCII letters upper-cased, '/' turned into '\', a
// double-byte character of the client code page copied unchanged. Names
// longer than kResourceNameMax bytes are cut there. Writes a zero-ended key
// into buffer (kResourceKeyBuffer bytes) and returns its length.
size_t NormalizeResourceName(std::string_view name, char* buffer);
std::string NormalizeResourceName(std::string_view name);

// Scoped holder of the device wrapper's cache locks (bit 0: lock 0, bit 1:
// lock 1), taken bit 0 first and left bit 1 first. Holds nothing when no
// wrapper exists.
class dxCacheLockKeeper {
public:
    explicit dxCacheLockKeeper(uint32_t mask);
    ~dxCacheLockKeeper();
    dxCacheLockKeeper(const dxCacheLockKeeper&) = delete;
    dxCacheLockKeeper& operator=(const dxCacheLockKeeper&) = delete;
    uint32_t Mask() const { return mask_; }

private:
    struct dxDeviceWrapper* wrapper_ = nullptr;
    uint32_t mask_ = 0;
};

inline constexpr uint32_t kCacheLock0 = 1;  // textures, buffers, shaders, contexts, models
inline constexpr uint32_t kCacheLock1 = 2;  // motions

// The map of one cache, keyed by normalised name (or by any key the cache
// chooses), holding counted handles of Obj.
template <typename Obj, typename Key = std::string>
class dxHandleMap {
public:
    using Master = CMasterHandle<Obj>;
    using Counted = CHandle<Obj>;

    explicit dxHandleMap(uint32_t lockMask = kCacheLock0) : lockMask_(lockMask) { map_.reserve(8); }
    dxHandleMap(const dxHandleMap&) = delete;
    dxHandleMap& operator=(const dxHandleMap&) = delete;
    ~dxHandleMap() { map_.clear(); }

    // An owning handle of the stored entry; empty when the key is absent.
    Master Find(const Key& key) const {
        dxCacheLockKeeper lock(lockMask_);
        auto it = map_.find(key);
        return it == map_.end() ? Master() : Master(it->second);
    }

    // The stored entry when it is alive; otherwise a new object made by
    // make() (null or a failed load: empty result, map unchanged), stored
    // under the key and handed to the caller as its only owner.
    template <typename Make>
    Master Create(const Key& key, Make&& make) {
        dxCacheLockKeeper lock(lockMask_);
        Master found = Find(key);
        if (found.Get()) return found;
        Obj* object = make();
        if (object == nullptr) return Master();
        Master owner;
        owner.Reset(object);
        if (!owner.Get()) return Master();
        map_.insert_or_assign(key, Counted(owner));
        return owner;
    }

    // Stores a counted handle of owner under the key.
    void Store(const Key& key, const Master& owner) {
        dxCacheLockKeeper lock(lockMask_);
        map_.insert_or_assign(key, Counted(owner));
    }

    // Called by a dying object with its own key: erases the entry unless a
    // newer object was stored under the key meanwhile.
    void RemoveName(const Key& key) {
        dxCacheLockKeeper lock(lockMask_);
        auto it = map_.find(key);
        if (it != map_.end() && it->second.Get() == nullptr) map_.erase(it);
    }

    // Forgets every entry; objects live on with their owners.
    void Clear() {
        dxCacheLockKeeper lock(lockMask_);
        std::unordered_map<Key, Counted> emptied;
        emptied.reserve(8);
        map_.swap(emptied);
    }

    size_t Size() const {
        dxCacheLockKeeper lock(lockMask_);
        return map_.size();
    }

private:
    uint32_t lockMask_;
    std::unordered_map<Key, Counted> map_;
};
