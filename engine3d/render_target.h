#pragma once
// A render-target texture with its colour and depth surfaces; Begin binds it
// (saving the previous targets) and End restores them.
#include <cstdint>
#include <memory>

#include "platform/gfx/direct3d.h"

class dxRenderTarget {
public:
    // False when the device refuses either surface (nothing is kept then).
    bool Create(uint32_t width, uint32_t height);
    void Release();
    // False when it cannot be bound (not created, or no device).
    bool Begin();
    void End();
    bool IsCreated() const { return texture_ != nullptr; }
    bool IsBound() const { return bound_; }
    platform::gfx::Texture* GetTexture() const { return texture_.get(); }

private:
    std::shared_ptr<platform::gfx::Texture> texture_;
    std::shared_ptr<platform::gfx::Surface> colour_;
    std::shared_ptr<platform::gfx::Surface> depth_;
    std::shared_ptr<platform::gfx::Surface> savedColour_;
    std::shared_ptr<platform::gfx::Surface> savedDepth_;
    bool bound_ = false;
};
