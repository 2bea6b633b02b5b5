#pragma once
// An OpenGL 3.3 core context without a window: an EGL pixel buffer on the
// display-less Mesa platform (software rasteriser in CI). Tests and
// benchmarks draw into it through the OpenGL device.
#include <memory>

#include "platform/window/gl_surface.h"

namespace platform::gfx {

class EglOffscreenSurface final : public GlSurface {
public:
    // Null when no EGL display or no OpenGL 3.3 core context is available.
    static std::unique_ptr<EglOffscreenSurface> Create(int width, int height);
    ~EglOffscreenSurface() override;
    EglOffscreenSurface(const EglOffscreenSurface&) = delete;
    EglOffscreenSurface& operator=(const EglOffscreenSurface&) = delete;

    bool MakeCurrent() override;
    void SwapBuffers() override;
    Size DrawableSize() const override { return size_; }
    void SetSwapInterval(int interval) override;
    void* GetProcAddress(const char* name) override;
    int SwapCount() const { return swaps_; }
    int SwapInterval() const { return interval_; }

private:
    EglOffscreenSurface() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    Size size_;
    int swaps_ = 0;
    int interval_ = 0;
};

}  // namespace platform::gfx
