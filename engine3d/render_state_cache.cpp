#include "engine3d/render_state_cache.h"

#include "engine3d/device_wrapper.h"

RenderStateCache& GetRenderStateCache() {
    static RenderStateCache cache;
    return cache;
}

// State blocks are recorded by the engine's state description loader; the
// cache only remembers which one was applied last.
void RenderStateCache::ApplyStateBlock() { appliedToken = stateBlockToken; }

void dxDrawList2D::Begin() { ++depth_; }

// Nothing is recorded into the list until the UI toolkit draws through it.
void dxDrawList2D::End() {
    if (depth_ > 0) --depth_;
}

bool dxDrawList2D::Create(uint32_t commandBytes, uint32_t quads) {
    if (created_ || commandBytes == 0 || quads == 0 || !GetEngineDevice()) return false;
    commands_.assign(commandBytes, 0);
    quads_ = quads;
    created_ = true;
    return true;
}

void dxDrawList2D::Release() {
    commands_.clear();
    commands_.shrink_to_fit();
    quads_ = 0;
    created_ = false;
}

dxDrawList2D& GetDrawList2D() {
    static dxDrawList2D list;
    return list;
}
