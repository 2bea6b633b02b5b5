/*
 * Keeps one global flag for model drawing: while it is set, the draw callback turns alpha blending
 * on in the cached render state.
 */
#include "field/model_blend.h"

#include "engine3d/device_wrapper.h"
#include "platform/gfx/d3d_constants.h"

namespace {

bool& BlendFlag() {
    static bool flag = false;
    return flag;
}

}  // namespace

void SetModelBlendFlag(bool on) { BlendFlag() = on; }
bool GetModelBlendFlag() { return BlendFlag(); }

void StandardModelDrawCallback(const dxContextPasses&, uint32_t, uint32_t) {
    // With the flag clear the blend state is left as it stands, not switched off.
    if (!BlendFlag()) return;
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper == nullptr || !wrapper->device) return;
    SetRenderStateCached(platform::gfx::D3DRS_ALPHABLENDENABLE, 1);
}
