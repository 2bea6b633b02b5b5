#pragma once
// The commands of the 2D draw list: texture changes, render and texture-stage
// states, and runs of textured quads in screen pixels.
#include <cstdint>
#include <vector>

struct DrawQuad2D {
    float x = 0, y = 0, width = 0, height = 0;  // destination in pixels
    float factor = 1.0f;                       // depth factor
    float srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // source in texels
    uint32_t colour = 0xFFFFFFFF;
    float rotation = 0;
};

struct DrawCommand2D {
    enum class Kind { Texture, RenderState, TextureStageState, Quads };
    Kind kind = Kind::Quads;
    const void* texture = nullptr;
    uint32_t stage = 0;
    uint32_t state = 0;
    uint32_t value = 0;
    std::vector<DrawQuad2D> quads;
};
