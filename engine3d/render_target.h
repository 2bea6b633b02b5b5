#pragma once
// An off-screen colour texture with its own depth surface. Begin makes it the
// device's target (keeping the previous target and depth surface) and End
// puts those back. Invalidate lets the device resources go before a reset and
// Restore makes them again with the same size and formats.
#include <cstdint>
#include <memory>

#include "engine3d/texture.h"
#include "platform/gfx/direct3d.h"

class dxRenderTarget {
public:
    dxRenderTarget() = default;
    ~dxRenderTarget() { Release(); }
    dxRenderTarget(const dxRenderTarget&) = delete;
    dxRenderTarget& operator=(const dxRenderTarget&) = delete;

    // False (and the target empty) for no device, a zero size, formats the
    // adapter refuses, or a failed creation.
    bool Create(platform::gfx::Device* device, uint32_t width, uint32_t height, platform::gfx::Format colourFormat,
                platform::gfx::Format depthFormat);
    bool Begin(platform::gfx::Device* device);
    void End(platform::gfx::Device* device);
    // The colour texture when one is held.
    std::shared_ptr<platform::gfx::Texture> GetTexture() const { return texture_.GetTexture(); }
    // The colour texture's record (empty while none is held).
    const dxTexture& TextureRecord() const { return texture_; }
    void Invalidate();
    bool Restore(platform::gfx::Device* device);
    void Release();

    bool IsCreated() const { return colour_ != nullptr; }
    bool IsBound() const { return savedTarget_ != nullptr; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    platform::gfx::Format ColourFormat() const { return colourFormat_; }
    platform::gfx::Format DepthFormat() const { return depthFormat_; }

private:
    dxTexture texture_;
    std::shared_ptr<platform::gfx::Surface> depth_;
    std::shared_ptr<platform::gfx::Surface> colour_;
    std::shared_ptr<platform::gfx::Surface> savedTarget_;
    std::shared_ptr<platform::gfx::Surface> savedDepth_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    platform::gfx::Format colourFormat_ = platform::gfx::D3DFMT_UNKNOWN;
    platform::gfx::Format depthFormat_ = platform::gfx::D3DFMT_UNKNOWN;
};
