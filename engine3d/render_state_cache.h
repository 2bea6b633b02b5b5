#pragma once
// The device state cache: states are sent to the device only when they
// differ from the cached value while caching is on.
#include <cstdint>
#include <vector>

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

    // Creates the command storage and the dynamic quad buffer on the device;
    // false when they exist already or the device refuses.
    bool Create(uint32_t commandBytes, uint32_t quads);
    // Releases the device buffers and empties the commands.
    void Release();
    bool IsCreated() const { return created_; }
    uint32_t CommandBytes() const { return static_cast<uint32_t>(commands_.size()); }
    uint32_t QuadCapacity() const { return quads_; }

private:
    int32_t depth_ = 0;
    bool created_ = false;
    std::vector<uint8_t> commands_;
    uint32_t quads_ = 0;
};

dxDrawList2D& GetDrawList2D();
