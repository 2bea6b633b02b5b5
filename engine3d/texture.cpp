#include "engine3d/texture.h"

#include "engine3d/device_wrapper.h"

using namespace platform::gfx;

bool dxTexture::Create(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool) {
    Device* device = GetEngineDevice();
    if (texture_ || !device) return false;
    std::shared_ptr<Texture> texture;
    if (Failed(device->CreateTexture(width, height, 1, usage, format, pool, &texture))) return false;
    texture_ = std::move(texture);
    return true;
}
