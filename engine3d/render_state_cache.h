#pragma once
// The device state cache: states are sent to the device only when they
// differ from the cached value while caching is on.
#include <cstdint>
#include <vector>

#include "engine3d/draw_list_2d.h"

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

    // Recording (draw_list_2d.cpp). Each answers 0 when no recording is open.
    // A texture command is recorded only when the texture changes (null draws untextured).
    int32_t AddTexture(const void* texture);
    int32_t AddRenderState(uint32_t state, uint32_t value);
    int32_t AddTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    // Appends one quad to the open quad run, opening one when none is open.
    int32_t AddQuad(const DrawQuad2D& quad);
    void OpenQuadRun();
    void CloseQuadRun();
    // The commands of the last recording, kept until the next outermost Begin.
    const std::vector<DrawCommand2D>& Recorded() const { return recorded_; }
    const void* CurrentTexture() const { return currentTexture_; }

private:
    std::vector<DrawCommand2D> recorded_;
    const void* currentTexture_ = nullptr;
    bool runOpen_ = false;
    int32_t depth_ = 0;
    bool created_ = false;
    std::vector<uint8_t> commands_;
    uint32_t quads_ = 0;
};

dxDrawList2D& GetDrawList2D();
