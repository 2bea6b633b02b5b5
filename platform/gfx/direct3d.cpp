#include "platform/gfx/direct3d.h"

#include <algorithm>

#include "platform/gfx/headless_direct3d.h"

namespace platform::gfx {
namespace {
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
    }
    return nullptr;
}

}  // namespace platform::gfx

namespace platform::gfx {

bool IsCompressedFormat(Format format) { return format >= D3DFMT_DXT1 && format <= D3DFMT_DXT5; }

uint32_t TextureRowPitch(Format format, uint32_t width) {
    switch (format) {
        case D3DFMT_DXT1: return std::max(1u, (width + 3) / 4) * 8;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5: return std::max(1u, (width + 3) / 4) * 16;
        case D3DFMT_R8G8B8: return width * 3;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: return width * 4;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4: return width * 2;
        default: return 0;
    }
}

uint32_t TextureRowCount(Format format, uint32_t height) {
    return IsCompressedFormat(format) ? std::max(1u, (height + 3) / 4) : height;
}

uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t primitiveCount) {
    if (primitiveCount == 0) return 0;
    switch (type) {
        case D3DPT_POINTLIST: return primitiveCount;
        case D3DPT_LINELIST: return primitiveCount * 2;
        case D3DPT_LINESTRIP: return primitiveCount + 1;
        case D3DPT_TRIANGLELIST: return primitiveCount * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    }
    return 0;
}

}  // namespace platform::gfx
