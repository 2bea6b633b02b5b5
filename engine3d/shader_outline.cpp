/*
 * Keeps the set of shader numbers that are switched off and tests passes against it; a number
 * missing from the set counts as on, so switching on just erases.
 */
#include "engine3d/shader_outline.h"

#include <set>

#include "engine3d/render_context.h"

namespace {

// The shader numbers whose outline passes are switched off.
std::set<uint32_t>& SwitchedOff() {
    static std::set<uint32_t> numbers;
    return numbers;
}

}  // namespace

void SetVertexShaderOutline(uint32_t number, bool on) {
    if (on) SwitchedOff().erase(number);
    else SwitchedOff().insert(number);
}

bool IsVertexShaderOutlineOn(uint32_t number) { return !SwitchedOff().contains(number); }

bool IsOutlinePassSwitchedOff(const dxContextPass& pass, uint32_t index) {
    const dxVSCacheObj* shader = pass.vertexShader.Get();
    // A pass without an enabled, live vertex shader is never left out.
    return index > 0 && pass.vertexShaderEnabled && shader != nullptr && !IsVertexShaderOutlineOn(shader->number);
}
