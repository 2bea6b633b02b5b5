#include "platform/gfx/direct3d.h"

#include "platform/gfx/headless_direct3d.h"

namespace platform::gfx {

std::unique_ptr<Direct3D> Direct3DCreate(uint32_t sdkVersion, const Direct3DOptions& options) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    switch (options.backend) {
        case GfxBackend::kHeadless: return std::make_unique<HeadlessDirect3D>();
    }
    return nullptr;
}

}  // namespace platform::gfx
