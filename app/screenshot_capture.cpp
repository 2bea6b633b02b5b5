/*
 * Gives the screenshot command a function that copies the back buffer into plain memory. Each
 * failed device step ends the capture with an empty result, so the caller gets a whole picture or
 * none.
 */
#include "app/screenshot_capture.h"

#include <cstring>

#include "engine3d/device_wrapper.h"
#include "game/screenshot.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/gfx/direct3d.h"

namespace {

// The back buffer copied into a new image surface of its size and format,
// then read out row by row.
std::optional<CapturedSurface> CaptureBackBuffer() {
    namespace gfx = platform::gfx;
    gfx::Device* device = GetEngineDevice();
    if (!device) return std::nullopt;
    std::shared_ptr<gfx::Surface> back;
    if (device->GetBackBuffer(0, &back) != gfx::D3D_OK || !back) return std::nullopt;
    const gfx::SurfaceDesc desc = back->GetDesc();
    std::shared_ptr<gfx::Surface> copy;
    if (device->CreateImageSurface(desc.width, desc.height, desc.format, &copy) != gfx::D3D_OK || !copy) {
        return std::nullopt;
    }
    if (device->CopyRects(back, {}, copy, {}) != gfx::D3D_OK) return std::nullopt;
    gfx::LockedRect locked;
    if (copy->LockRect(&locked, nullptr, gfx::D3DLOCK_READONLY) != gfx::D3D_OK || !locked.bits || locked.pitch <= 0) {
        return std::nullopt;
    }
    CapturedSurface shot;
    shot.width = desc.width;
    shot.height = desc.height;
    shot.format = desc.format;
    shot.pitch = static_cast<uint32_t>(locked.pitch);
    // The pitch may be larger than the visible row, so the buffer is sized by pitch: 4096 bytes by
    // 768 rows makes 3145728. The single copy keeps the row padding, and readers must step by
    // shot.pitch.
    shot.bytes.resize(static_cast<size_t>(shot.pitch) * shot.height);
    std::memcpy(shot.bytes.data(), locked.bits, shot.bytes.size());
    // The unlock has to wait until the copy is done, because locked.bits points into the locked
    // surface.
    copy->UnlockRect();
    return shot;
}

}  // namespace

void InstallScreenshotCapture() { GetScreenshotHooks().capture = CaptureBackBuffer; }
