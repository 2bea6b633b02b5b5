#include "engine3d/render_target.h"

bool dxRenderTarget::Create(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return false;
    width_ = width;
    height_ = height;
    return true;
}

void dxRenderTarget::Release() {
    width_ = height_ = 0;
    bound_ = false;
}

bool dxRenderTarget::Begin() {
    if (!IsCreated()) return false;
    bound_ = true;
    return true;
}

void dxRenderTarget::End() { bound_ = false; }
