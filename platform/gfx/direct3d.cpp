/*
 * Builds the Direct3D object that the rest of the program draws through. The version check comes
 * first, so a wrong sdkVersion gives null even with a factory installed; after it an installed
 * factory wins over the backend named in the options.
 */
#include "platform/gfx/direct3d.h"

#include "platform/gfx/gl_direct3d.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/window/window_system.h"

namespace platform::gfx {
namespace {
// Built on first use, so installing a factory during static initialisation works.
Direct3DFactory& Factory() {
    static Direct3DFactory factory;
    return factory;
}
}  // namespace

void SetDirect3DFactory(Direct3DFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Direct3D> Direct3DCreate(uint32_t sdkVersion, const Direct3DOptions& options) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    if (Factory()) return Factory()();
    switch (options.backend) {
        case GfxBackend::kHeadless: return std::make_unique<HeadlessDirect3D>();
        case GfxBackend::kOpenGL: {
            WindowBackend& windows = GetWindowSystem().Backend();
            return CreateOpenGlDirect3D(
                [&windows](WindowHandle window) { return windows.GetGlSurface(window); },
                OpenGlAdapterConfig(windows.DisplayModes(), windows.DesktopDisplayMode()));
        }
    }
    return nullptr;
}

}  // namespace platform::gfx
