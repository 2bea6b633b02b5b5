#pragma once
// Drawing into a preview's render target: the target made current, a scene
// (one already running is left running), the preview camera's matrices;
// afterwards the previous target and the main camera's matrices.
#include "engine3d/device_wrapper.h"
#include "engine3d/render_target.h"
#include "field/camera.h"
#include "platform/window/geometry.h"

// A scene begun here is ended here.
class ScopedPreviewScene {
public:
    explicit ScopedPreviewScene(platform::gfx::Device* device)
        : device_(device), began_(device != nullptr && platform::gfx::Succeeded(device->BeginScene())) {}
    ~ScopedPreviewScene() {
        if (began_) device_->EndScene();
    }
    ScopedPreviewScene(const ScopedPreviewScene&) = delete;
    ScopedPreviewScene& operator=(const ScopedPreviewScene&) = delete;

private:
    platform::gfx::Device* device_;
    bool began_;
};

// False (nothing drawn) without a camera or when the target cannot be made current.
template <typename Fn>
bool DrawInsidePreviewTarget(dxRenderTarget* target, CCamera* camera, Fn&& draw) {
    platform::gfx::Device* device = GetEngineDevice();
    if (camera == nullptr || target == nullptr || !target->Begin(device)) return false;
    {
        ScopedPreviewScene scene(device);
        camera->Update();
        draw();
    }
    target->End(device);
    GetMainCamera().Update();
    return true;
}

// The texels of a preview texture (W x H) that a w x h window rectangle
// shows at 1:1: the texture's centre.
inline platform::Rect CentredPreviewSource(int32_t textureWidth, int32_t textureHeight, int32_t width,
                                           int32_t height) {
    const int32_t left = (textureWidth - width) / 2;
    const int32_t top = (textureHeight - height) / 2;
    return {left, top, left + width, top + height};
}
