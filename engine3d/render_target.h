#pragma once
// A render-target texture with its colour and depth surfaces; Begin binds it
// (saving the previous targets) and End restores them.
#include <cstdint>

class dxRenderTarget {
public:
    bool Create(uint32_t width, uint32_t height);
    void Release();
    // False when it cannot be bound (not created, or no device).
    bool Begin();
    void End();
    bool IsCreated() const { return width_ != 0; }
    bool IsBound() const { return bound_; }

private:
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    bool bound_ = false;
};
