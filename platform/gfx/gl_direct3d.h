#pragma once
// The OpenGL 3.3 backend of the drawing device. Adapters, modes and format
// checks answer from an adapter description (as the headless backend does);
// devices draw into the OpenGL surface of their device window.
//
// Every target (back buffer, render targets, depth surfaces) is an OpenGL
// texture whose row 0 is the top of the picture, so textures, render targets
// and locked bytes share one orientation; Present turns the back buffer the
// right way up into the window.
#include <functional>
#include <memory>

#include "platform/gfx/direct3d.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/window/gl_surface.h"
#include "platform/window/window_backend.h"

namespace platform::gfx {

// The OpenGL surface to draw a window into, or null when the window has none.
using GlSurfaceSource = std::function<GlSurface*(WindowHandle window)>;

// One adapter with the screen's display modes (32 bits per pixel as
// X8R8G8B8, 16 as R5G6B5) and its desktop mode, 16/24-bit depth with
// stencil, shaders of version 1.1, 4096 texels a side.
HeadlessConfig OpenGlAdapterConfig(const std::vector<ScreenMode>& modes, const ScreenMode& desktop);

// Devices of windows without an OpenGL surface are recording devices on the
// same adapter description, so the client runs without a display too.
std::unique_ptr<Direct3D> CreateOpenGlDirect3D(GlSurfaceSource surfaces, HeadlessConfig config);

}  // namespace platform::gfx
