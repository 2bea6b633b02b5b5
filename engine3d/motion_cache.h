#pragma once
// Motions shared between models: a name-keyed cache of parsed motion clips
// with a byte budget that evicts the oldest-inserted entries first. Models
// hold entries through owning handles, so an evicted motion lives on while a
// model still plays it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine3d/cache_budget.h"
#include "engine3d/motion_data.h"
#include "engine3d/resource_handle.h"

struct dxMotionCacheObj {
    std::string name;  // normalised
    dxMotionData motion;
    uint32_t size = 0;  // bytes of the file image it was parsed from
};

using dxMHMotionCache = CMasterHandle<dxMotionCacheObj>;
using dxHMotionCache = CHandle<dxMotionCacheObj>;

// Every operation holds the device wrapper's motion-cache lock.
class dxMotionCache {
public:
    static constexpr uint32_t kDefaultLimit = 4'000'000;

    dxMotionCache() = default;
    dxMotionCache(const dxMotionCache&) = delete;
    dxMotionCache& operator=(const dxMotionCache&) = delete;

    dxMHMotionCache Find(const std::string& name) const;
    dxMHMotionCache LoadFromMemory(const std::string& name, const uint8_t* data, size_t size);
    // Through the device wrapper's file reader.
    dxMHMotionCache Load(const std::string& name);
    // As Load, but a cached entry is read from its file again into a new
    // entry under the same name (models keep the clip they hold until they
    // set a motion again); a failed read leaves the entry as it was.
    dxMHMotionCache Reload(const std::string& name);

    // Frees the oldest entries until bytes fit; false when bytes exceed the
    // limit or nothing is left to free.
    bool Reserve(uint64_t bytes);
    dxMHMotionCache Insert(const std::string& name, dxMotionCacheObj* entry);
    void Clear();
    void SetLimit(uint64_t bytes);

    uint64_t Limit() const;
    uint64_t Total() const;
    size_t Count() const;

private:
    std::unordered_map<std::string, dxMHMotionCache> entries_;
    dxCacheBudget budget_{kDefaultLimit};
};
