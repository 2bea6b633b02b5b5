#include "engine3d/render_context.h"

dxHContextCache dxContextCache::GetDefault() {
    dxCacheLockKeeper lock(lockMask_);
    const std::string key = NormalizeResourceName(kDefaultContextName);
    auto it = map_.find(key);
    if (it == map_.end()) {
        dxMHContextCache owner;
        owner.Reset(new dxContextCacheObj{key, {}});
        if (!owner.Get()) return dxHContextCache();
        it = map_.emplace(key, owner).first;
    }
    return dxHContextCache(it->second);
}

dxHContextCache dxContextCache::CreateFromText(const std::string& name, std::string_view text) {
    if (name.empty() || text.empty()) return dxHContextCache();
    dxCacheLockKeeper lock(lockMask_);
    const std::string key = NormalizeResourceName(name);
    dxMHContextCache owner;
    owner.Reset(new dxContextCacheObj{key, std::string(text)});
    if (!owner.Get()) return dxHContextCache();
    map_.insert_or_assign(key, owner);
    return dxHContextCache(owner);
}

dxHContextCache dxContextCache::Find(const std::string& name) const {
    dxCacheLockKeeper lock(lockMask_);
    auto it = map_.find(NormalizeResourceName(name));
    return it == map_.end() ? dxHContextCache() : dxHContextCache(it->second);
}

void dxContextCache::Clear() {
    dxCacheLockKeeper lock(lockMask_);
    std::unordered_map<std::string, dxMHContextCache> emptied;
    emptied.swap(map_);
}

size_t dxContextCache::Size() const {
    dxCacheLockKeeper lock(lockMask_);
    return map_.size();
}
