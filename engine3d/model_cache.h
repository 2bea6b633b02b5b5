#pragma once
// Prototypes of models loaded from geometry file images, kept by normalised
// file name within a byte budget (oldest first out) so that a geometry file
// is parsed once and then cloned. Every operation holds the device wrapper's
// resource-cache lock, including the load of a new prototype.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine3d/cache_budget.h"
#include "engine3d/geometry_loader.h"

struct dxModel;

class dxModelCache {
public:
    static constexpr uint64_t kDefaultLimit = 10'000'000;

    dxModelCache();
    ~dxModelCache();
    dxModelCache(const dxModelCache&) = delete;
    dxModelCache& operator=(const dxModelCache&) = delete;

    // The cached prototype, owned by the cache. It stays valid only while the
    // caller holds the cache lock (kCacheLock0): a later load may evict it.
    dxModel* Find(const std::string& name) const;
    // The prototype, loaded from the image on a miss; null when the image
    // does not load or does not fit the budget. Same validity as Find.
    dxModel* GetOrLoad(const std::string& name, const uint8_t* data, size_t size,
                       const dxGeometryOptions& options = {});
    // GetOrLoad and the clone into target under one hold of the lock, so no
    // other loader can evict the prototype in between. False (target
    // cleared) when there is no prototype.
    bool CloneInto(dxModel& target, const std::string& name, const uint8_t* data, size_t size,
                   const dxGeometryOptions& options = {});

    bool Reserve(uint64_t bytes);
    void Insert(const std::string& name, std::unique_ptr<dxModel> model, uint64_t size);
    // Every prototype lets its render contexts go (device loss).
    void ReleaseContexts();
    void Clear();
    void SetLimit(uint64_t bytes);

    uint64_t Limit() const;
    uint64_t Total() const;
    size_t Count() const;

private:
    struct Entry {
        std::unique_ptr<dxModel> model;
        uint64_t size = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    dxCacheBudget budget_{kDefaultLimit};
};
