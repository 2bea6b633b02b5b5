#pragma once
// The outline switch of the vertex shaders, by shader number: while a
// number's switch is off, a render-context pass after the first that runs
// that shader (an outline pass) is not drawn. Every number starts switched
// on. Main thread (the draw passes).
#include <cstdint>

struct dxContextPass;

void SetVertexShaderOutline(uint32_t number, bool on);
bool IsVertexShaderOutlineOn(uint32_t number);
// Whether the pass at that index of its context is left out by the switch.
bool IsOutlinePassSwitchedOff(const dxContextPass& pass, uint32_t index);
