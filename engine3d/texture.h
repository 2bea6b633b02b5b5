#pragma once
// A one-level device texture held by the engine.
#include <cstdint>
#include <memory>

#include "platform/gfx/direct3d.h"

class dxTexture {
public:
    // False when the record already holds a texture or the device refuses.
    bool Create(uint32_t width, uint32_t height, platform::gfx::Format format, uint32_t usage,
                platform::gfx::Pool pool);
    const std::shared_ptr<platform::gfx::Texture>& GetTexture() const { return texture_; }
    void Release() { texture_.reset(); }

private:
    std::shared_ptr<platform::gfx::Texture> texture_;
};
