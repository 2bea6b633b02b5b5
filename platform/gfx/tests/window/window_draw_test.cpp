// The client's way to a drawing device on a real display: the OpenGL backend
// asked through Direct3DCreate takes the OpenGL surface of an SDL window.
// Run under Xvfb (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/direct3d.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/window/sdl/sdl_window_backend.h"
#include "platform/window/window_system.h"

namespace {

using namespace platform;
using namespace platform::gfx;

// Clears the back buffer to a known color, copies it into a lockable surface and compares one
// pixel, which shows that the drawing really took place.
TEST(WindowDraw, TheDeviceOfAnSdlWindowDrawsThroughOpenGl) {
    auto video = SdlVideo::Start();
    // Stops here without a display, since the backend takes ownership of the video object on the
    // next line.
    ASSERT_NE(video, nullptr) << "no display: run under xvfb-run";
    WindowSystem windows(std::make_unique<SdlWindowBackend>(std::move(video)));
    ScopedWindowSystem installed(windows);
    windows.RegisterClass({u"VYR", 0, nullptr});
    constexpr uint32_t kVisibleOverlapped = 0x10CF0000;
    const WindowHandle window = windows.CreateWindowEx(0, u"VYR", u"vyr", kVisibleOverlapped, Rect{0, 0, 80, 60});
    ASSERT_TRUE(window);
    windows.ShowWindow(window, SW_SHOW);

    auto d3d = Direct3DCreate(D3D_SDK_VERSION, {GfxBackend::kOpenGL});
    ASSERT_NE(d3d, nullptr);
    PresentParameters p;
    p.windowed = true;
    p.deviceWindow = window;
    p.swapEffect = D3DSWAPEFFECT_DISCARD;
    std::shared_ptr<Device> device;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    // A successful creation alone would not prove that OpenGL is in use, so the type of the device
    // is checked too.
    EXPECT_EQ(dynamic_cast<HeadlessDevice*>(device.get()), nullptr) << "a recording device instead of OpenGL";
    // The client size is asked for, not assumed to be 80 x 60, because that rectangle was given as
    // the outer size of a framed window.
    Rect client;
    windows.GetClientRect(window, client);
    EXPECT_EQ(p.backBufferWidth, static_cast<uint32_t>(client.Width()));

    ASSERT_EQ(device->Clear({}, D3DCLEAR_TARGET, 0xFF3060A0, 1.0f, 0), D3D_OK);
    std::shared_ptr<Surface> back, copy;
    device->GetBackBuffer(0, &back);
    // The copy takes size and format from the back buffer, so CopyRects needs neither scaling nor
    // conversion.
    ASSERT_EQ(device->CreateImageSurface(back->GetDesc().width, back->GetDesc().height, back->GetDesc().format, &copy),
              D3D_OK);
    ASSERT_EQ(device->CopyRects(back, {}, copy, {}), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t pixel = 0;
    // Copies the first pixel out before the unlock, after which the locked pointer must not be
    // used.
    std::memcpy(&pixel, locked.bits, 4);
    copy->UnlockRect();
    // The top byte is masked off, as it carries no color.
    EXPECT_EQ(pixel & 0xFFFFFF, 0x3060A0u);
    EXPECT_EQ(device->Present(), D3D_OK);
    // The device draws on the window's surface, so it is released before the window is destroyed.
    device.reset();
    windows.DestroyWindow(window);
}

}  // namespace
