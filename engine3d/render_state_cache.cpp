#include "engine3d/render_state_cache.h"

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

dxDrawList2D& GetDrawList2D() {
    static dxDrawList2D list;
    return list;
}
