#pragma once
// The device state cache: states are sent to the device only when they
// differ from the cached value while caching is on.
#include <cstdint>

struct RenderStateCache {
    int32_t caching = 0;
    bool pendingStateBlock = false;
    int32_t stateBlockToken = -1;  // -1: none
    const void* stageTexture[4] = {nullptr, nullptr, nullptr, nullptr};
    // Applies the saved state block of stateBlockToken.
    void ApplyStateBlock();
    int32_t appliedToken = -1;
};

RenderStateCache& GetRenderStateCache();

// The process-wide 2D draw list; Begin opens a recording (the outermost call
// saves and sets the 2D states), End closes it and the outermost call replays it.
class dxDrawList2D {
public:
    void Begin();
    void End();
    int32_t Depth() const { return depth_; }

private:
    int32_t depth_ = 0;
};

dxDrawList2D& GetDrawList2D();
