/*
 * Keeps render contexts in one function-local map and adds those the device already has loaded
 * under names the load parser knows.
 */
#include "chara/chara_context_cache.h"

#include "chara/chara_load_parser.h"
#include "engine3d/device_wrapper.h"

CharaContextMap& CharaContextCache() {
    static CharaContextMap cache(8);
    return cache;
}

void KeepRenderContexts() {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper == nullptr) return;
    CharaContextMap& cache = CharaContextCache();
    for (const std::string& name : CCharaLoadParser::Client().ToonContextNames()) {
        if (cache.contains(name)) continue;
        // A context the device lacks is skipped, so a later call can add it.
        dxHContextCache context = wrapper->contextCache.Find(name);
        if (context.Get() != nullptr) cache.emplace(name, std::move(context));
    }
}
