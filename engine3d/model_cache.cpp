/*
 * Keeps parsed models under normalised names and hands out the prototypes or clones of them.
 * CloneInto goes through GetOrLoad, which tries Find, makes room with Reserve, parses the image
 * and then calls Insert. The entry map and the budget describe the same names, so they must change
 * together. Methods here take kCacheLock0 again while their caller already holds it, so the lock
 * has to be re-entrant on one thread.
 */
#include "engine3d/model_cache.h"

#include "engine3d/model.h"
#include "engine3d/resource_cache.h"

dxModelCache::dxModelCache() = default;
dxModelCache::~dxModelCache() = default;

dxModel* dxModelCache::Find(const std::string& name) const {
    dxCacheLockKeeper lock(kCacheLock0);
    auto it = entries_.find(NormalizeResourceName(name));
    return it == entries_.end() ? nullptr : it->second.model.get();
}

dxModel* dxModelCache::GetOrLoad(const std::string& name, const uint8_t* data, size_t size,
                                 const dxGeometryOptions& options) {
    dxCacheLockKeeper lock(kCacheLock0);
    if (dxModel* found = Find(name)) return found;
    // Room is made before parsing, so a load that then fails may already have evicted other
    // models.
    if (!Reserve(size)) return nullptr;
    auto model = std::make_unique<dxModel>();
    if (!model->LoadGeometryWith(name, data, size, options)) return nullptr;
    dxModel* prototype = model.get();
    Insert(NormalizeResourceName(name), std::move(model), size);
    return prototype;
}

bool dxModelCache::CloneInto(dxModel& target, const std::string& name, const uint8_t* data, size_t size,
                             const dxGeometryOptions& options) {
    dxCacheLockKeeper lock(kCacheLock0);
    dxModel* prototype = GetOrLoad(name, data, size, options);
    if (prototype == nullptr) {
        target.Clear();
        return false;
    }
    target.CopyFrom(*prototype);
    return true;
}

bool dxModelCache::Reserve(uint64_t bytes) {
    dxCacheLockKeeper lock(kCacheLock0);
    // The budget names the keys to evict; the callback drops the model and reports the bytes
    // freed, or 0 for a name not in the map.
    return budget_.Reserve(bytes, [this](const std::string& key) -> uint64_t {
        auto it = entries_.find(key);
        if (it == entries_.end()) return 0;
        const uint64_t size = it->second.size;
        entries_.erase(it);
        return size;
    });
}

void dxModelCache::Insert(const std::string& name, std::unique_ptr<dxModel> model, uint64_t size) {
    dxCacheLockKeeper lock(kCacheLock0);
    if (!model) return;
    auto previous = entries_.find(name);
    // The replaced entry's recorded size comes off before the new one goes on: 300 out, then 500
    // in. The name must already be normalised, since Find looks up only that form.
    if (previous != entries_.end()) budget_.Remove(name, previous->second.size);
    budget_.Add(name, size);
    entries_.insert_or_assign(name, Entry{std::move(model), size});
}

void dxModelCache::ReleaseContexts() {
    dxCacheLockKeeper lock(kCacheLock0);
    for (auto& [name, entry] : entries_) entry.model->ReleaseContexts();
}

void dxModelCache::Clear() {
    dxCacheLockKeeper lock(kCacheLock0);
    budget_.Clear();
    entries_.clear();
}

void dxModelCache::SetLimit(uint64_t bytes) {
    dxCacheLockKeeper lock(kCacheLock0);
    budget_.SetLimit(bytes);
}

uint64_t dxModelCache::Limit() const {
    dxCacheLockKeeper lock(kCacheLock0);
    return budget_.Limit();
}

uint64_t dxModelCache::Total() const {
    dxCacheLockKeeper lock(kCacheLock0);
    return budget_.Total();
}

size_t dxModelCache::Count() const {
    dxCacheLockKeeper lock(kCacheLock0);
    return entries_.size();
}
