#pragma once
// The off-screen OpenGL device that the probe tests draw on, and their
// colour comparison (within 2 of 255 per channel).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gfx/egl_offscreen_surface.h"
#include "platform/gfx/gl_direct3d.h"

namespace platform::gfx::gl_test {

inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, bool alpha = false) {
    for (int shift : {0, 8, 16, 24}) {
        if (shift == 24 && !alpha) continue;
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > 2) {
            return ::testing::AssertionFailure() << std::hex << "got " << actual << ", want " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// A windowed size x size device with a 24-bit depth buffer on a new
// off-screen surface; false (with a test failure) when there is none.
inline bool CreateOffscreenDevice(int size, std::unique_ptr<EglOffscreenSurface>& surface,
                                  std::unique_ptr<Direct3D>& d3d, std::shared_ptr<Device>& device) {
    surface = EglOffscreenSurface::Create(size, size);
    EXPECT_NE(surface, nullptr) << "no OpenGL 3.3 context through EGL";
    if (!surface) return false;
    EglOffscreenSurface* target = surface.get();
    d3d = CreateOpenGlDirect3D([target](WindowHandle) { return target; },
                               OpenGlAdapterConfig({}, ScreenMode{size, size, 32, 60}));
    PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = static_cast<uint32_t>(size);
    p.backBufferHeight = static_cast<uint32_t>(size);
    p.backBufferFormat = D3DFMT_X8R8G8B8;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = D3DFMT_D24S8;
    const HResult result = d3d->CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    EXPECT_EQ(result, D3D_OK);
    return result == D3D_OK;
}

// The surface's pixel (x, y), copied through readBack (an image surface of
// the source's size and format) into memory.
inline uint32_t SurfacePixel(Device& device, const std::shared_ptr<Surface>& source,
                             const std::shared_ptr<Surface>& readBack, int x, int y) {
    EXPECT_EQ(device.CopyRects(source, {}, readBack, {}), D3D_OK);
    LockedRect locked;
    EXPECT_EQ(readBack->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t value = 0;
    std::memcpy(&value, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
    readBack->UnlockRect();
    return value;
}

// The back buffer's pixel (x, y), copied through readBack (an image surface
// of the back buffer's size and format).
inline uint32_t BackBufferPixel(Device& device, const std::shared_ptr<Surface>& readBack, int x, int y) {
    std::shared_ptr<Surface> back;
    device.GetBackBuffer(0, &back);
    return SurfacePixel(device, back, readBack, x, y);
}

// A fixture whose device comes from CreateDevice(), given the off-screen
// OpenGL device of size x size with a read-back surface for Pixel().
template <typename Fixture, int kSize = 64>
class OnGlDevice : public Fixture {
protected:
    std::shared_ptr<Device> CreateDevice() override {
        std::shared_ptr<Device> device;
        if (!CreateOffscreenDevice(kSize, surface_, d3d_, device)) return nullptr;
        EXPECT_EQ(device->CreateImageSurface(kSize, kSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);
        gl_ = device;
        return device;
    }
    void TearDown() override {
        readBack_.reset();
        Fixture::TearDown();
        gl_.reset();
    }
    uint32_t Pixel(int x, int y) { return BackBufferPixel(*gl_, readBack_, x, y); }

    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> d3d_;
    std::shared_ptr<Device> gl_;
    std::shared_ptr<Surface> readBack_;
};

}  // namespace platform::gfx::gl_test
