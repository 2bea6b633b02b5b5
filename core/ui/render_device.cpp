/*
 * Passes device events on to the draw objects and the 2D draw list, and holds three settings for
 * the whole program: the answer of the blend probe, the mip filter number and the hardware cursor
 * flag. The probe and the cursor switch fetch the device wrapper on each call and leave the device
 * alone when there is none. The stored probe answer reads false until ProbeSinglePassBlend has
 * succeeded, so the probe has to run before IsSinglePassBlendSupported is of use.
 */
#include "core/ui/render_device.h"

#include <memory>

#include "engine3d/device_wrapper.h"
#include "engine3d/draw_object.h"
#include "engine3d/draw_list.h"
#include "engine3d/render_state_desc.h"
#include "engine3d/texture.h"
#include "platform/window/window_system.h"

using platform::gfx::D3DBLEND_INVSRCALPHA;
using platform::gfx::D3DBLEND_SRCALPHA;
using platform::gfx::D3DFMT_A1R5G5B5;
using platform::gfx::D3DPOOL_MANAGED;
using platform::gfx::D3DRS_ALPHABLENDENABLE;
using platform::gfx::D3DRS_DESTBLEND;
using platform::gfx::D3DRS_SRCBLEND;
using platform::gfx::D3DTEXF_LINEAR;
using platform::gfx::D3DTEXF_NONE;
using platform::gfx::D3DTEXF_POINT;
using platform::gfx::D3DTSS_MIPFILTER;
using platform::gfx::Succeeded;

namespace {

constexpr uint32_t kSharedCommandBytes = 0x100000;
constexpr uint32_t kSharedQuads = 1024;
// The probe texture is never filled or drawn; it only has to be bound while the device judges the
// stages.
constexpr uint32_t kProbeSize = 16;

bool g_singlePassBlend = false;
bool g_hardwareCursor = true;
uint32_t g_mipFilterSetting = 1;

struct StageSetting {
    uint32_t state;
    uint32_t value;
};

// Stage states of the probe, in the order they are set.
constexpr StageSetting kProbeStage0[] = {{1, 2}, {2, 2}, {3, 1}, {4, 2}, {5, 2}, {16, 2}, {17, 2}, {13, 3}, {14, 3}};
constexpr StageSetting kProbeStage1[] = {{1, 12}, {2, 2}, {3, 1}, {4, 2}, {5, 1}, {16, 2}, {17, 2}, {13, 3}, {14, 3}};
constexpr StageSetting kProbeStage2[] = {{1, 4}, {2, 0}, {3, 1}, {4, 4}, {5, 1}, {6, 0}, {16, 1}, {17, 1}, {13, 3}, {14, 3}};
constexpr StageSetting kProbeStage3[] = {{1, 4}, {2, 2}, {3, 1}, {4, 2}, {5, 1}, {16, 2}, {17, 2}, {13, 3}, {14, 3}};

// N follows the array passed in, so the ten entries of stage 2 and the nine of the other stages
// share one loop.
template <size_t N>
void SetStage(uint32_t stage, const StageSetting (&settings)[N]) {
    for (const StageSetting& s : settings) SetTextureStageStateCached(stage, s.state, s.value);
}

uint32_t MipFilterOfSetting() {
    switch (g_mipFilterSetting) {
        case 0: return D3DTEXF_NONE;
        case 2: return D3DTEXF_LINEAR;
        default: return D3DTEXF_POINT;
    }
}

}  // namespace

int32_t InitAllDeviceObjects() { return InitAllDrawObjects() ? 1 : 0; }
int32_t RestoreAllDeviceObjects() { return RestoreAllDrawObjects() ? 1 : 0; }
int32_t InvalidateAllDeviceObjects() { return InvalidateAllDrawObjects() ? 1 : 0; }
int32_t DeleteAllDeviceObjects() { return DeleteAllDrawObjects() ? 1 : 0; }

bool CreateSharedDeviceBuffers() { return GetDrawList2D().Create(kSharedCommandBytes, kSharedQuads); }

void ReleaseSharedDeviceBuffers() { GetDrawList2D().Release(); }

bool ProbeSinglePassBlend() {
    // Cleared first, so that an early return for want of a device or a texture does not leave an
    // earlier answer standing.
    g_singlePassBlend = false;
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (!wrapper || !wrapper->device) return false;
    dxTexture probe;
    if (!probe.Create(dxTextureDesc{kProbeSize, kProbeSize, D3DFMT_A1R5G5B5, 0, D3DPOOL_MANAGED})) return false;
    // ValidateDevice judges the states in force when it is called, so blending and all four stages
    // are set up before it.
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 1);
    SetRenderStateCached(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderStateCached(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetTextureCached(0, probe.GetTexture());
    SetStage(0, kProbeStage0);
    SetTextureCached(1, probe.GetTexture());
    SetStage(1, kProbeStage1);
    SetStage(2, kProbeStage2);  // stage 2 blends the diffuse colour without a texture
    SetTextureCached(3, probe.GetTexture());
    SetStage(3, kProbeStage3);
    uint32_t passes = 0;
    // Success alone is not enough: a device may accept the stages but report 2 passes, which gives
    // false.
    g_singlePassBlend = Succeeded(wrapper->device->ValidateDevice(&passes)) && passes == 1;
    // Unbinds the probe from stages 0, 1 and 3 before it is released; clearing stage 2 as well
    // does no harm.
    for (uint32_t stage = 0; stage < 4; ++stage) SetTextureCached(stage, nullptr);
    probe.Release();
    return g_singlePassBlend;
}

bool IsSinglePassBlendSupported() { return g_singlePassBlend; }

void SetMipFilterSetting(uint32_t value) { g_mipFilterSetting = value; }
uint32_t GetMipFilterSetting() { return g_mipFilterSetting; }

// The description is only read. The filter goes out through the cached setter, so applying the
// description's own states afterwards would bring its filter back.
void ApplyMipFilterSetting(const dxRenderStateDesc& description) {
    const uint32_t filter = MipFilterOfSetting();
    for (uint32_t stage = 0; stage < 4; ++stage) {
        for (const auto& [state, value] : description.stages[stage]) {
            if (state != D3DTSS_MIPFILTER) continue;
            // A listed 0 means mip mapping is off for the stage and stays off. With setting 2, a
            // stage listing 1 gets linear. Only the first mip filter entry of a stage counts.
            if (value != 0) SetTextureStageStateCached(stage, D3DTSS_MIPFILTER, filter);
            break;
        }
    }
}

void SetHardwareCursor(bool on) {
    // The flag is stored before the device is looked for, so it holds without one. Switching off
    // makes no device call.
    g_hardwareCursor = on;
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (!on || !wrapper || !wrapper->device) return;
    wrapper->device->ShowCursor(true);
    const platform::Point cursor = platform::GetWindowSystem().GetCursorPos();
    wrapper->device->SetCursorPosition(cursor.x, cursor.y, 0);
}

bool IsHardwareCursor() { return g_hardwareCursor; }
