#pragma once
// The shadow texture as the shadow passes draw into it.
#include <memory>

#include "core/math/vector_types.h"
#include "platform/gfx/direct3d.h"

// What a shadow pass changes on the device and puts back: the target and
// depth surfaces, the viewport and the projection; the view becomes the
// given camera view.
struct SavedShadowTarget {
    std::shared_ptr<platform::gfx::Surface> target;
    std::shared_ptr<platform::gfx::Surface> depth;
    platform::gfx::Viewport viewport;
    platform::gfx::Matrix projection;
    void Save(platform::gfx::Device& device);
    void Restore(platform::gfx::Device& device, const Matrix4& cameraView);
};

// Makes the surface (level 0 of the shadow texture) the target without a
// depth surface and clears its colour to transparent white; answers the
// viewport inside its one-texel border (the saved one for no surface).
platform::gfx::Viewport BindShadowTexture(platform::gfx::Device& device,
                                          const std::shared_ptr<platform::gfx::Surface>& level0,
                                          const platform::gfx::Viewport& saved);
