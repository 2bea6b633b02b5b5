#pragma once
// Render contexts by name. The map owns its contexts (owning handles);
// callers hold counted handles. Only the built-in default context
// ("mem:DefaultContext") is made here: loading contexts from their
// descriptions and applying their passes belongs to the render-context code.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine3d/resource_cache.h"

struct dxContextCacheObj {
    std::string name;  // normalised
    std::string description;  // the context's description text
};

using dxMHContextCache = CMasterHandle<dxContextCacheObj>;
using dxHContextCache = CHandle<dxContextCacheObj>;

inline constexpr const char* kDefaultContextName = "mem:DefaultContext";

class dxContextCache {
public:
    explicit dxContextCache(uint32_t lockMask) : lockMask_(lockMask) {}
    dxContextCache(const dxContextCache&) = delete;
    dxContextCache& operator=(const dxContextCache&) = delete;

    // The default context, made on first use.
    dxHContextCache GetDefault();
    // Stores a context under a name from its description text (kept as it
    // stands); empty for an empty text.
    dxHContextCache CreateFromText(const std::string& name, std::string_view text);
    // The context stored under a name; empty when absent.
    dxHContextCache Find(const std::string& name) const;
    void Clear();
    size_t Size() const;

private:
    uint32_t lockMask_;
    std::unordered_map<std::string, dxMHContextCache> map_;
};
