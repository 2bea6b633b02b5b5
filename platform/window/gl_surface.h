#pragma once
// The seam between a window backend and an OpenGL drawing device: a surface
// with an OpenGL 3.3 core context that a device draws into and presents.
// A display backend hands one out for each native window it can draw into;
// off-screen surfaces (tests on a software rasteriser) implement the same
// interface without a window.
#include "platform/window/geometry.h"

namespace platform {

class GlSurface {
public:
    virtual ~GlSurface() = default;

    // Makes the surface's context current on the calling thread. False when
    // the context is gone (the window was destroyed).
    virtual bool MakeCurrent() = 0;
    // Shows what was drawn into the default framebuffer.
    virtual void SwapBuffers() = 0;
    // Size of the default framebuffer in pixels.
    virtual Size DrawableSize() const = 0;
    // 0 presents at once, 1 waits for the vertical retrace.
    virtual void SetSwapInterval(int interval) = 0;
    // Address of an OpenGL entry point in this context, or null.
    virtual void* GetProcAddress(const char* name) = 0;
};

}  // namespace platform
