#pragma once
// The twenty off-screen preview targets that try-on and preview windows draw
// characters into; the frame clears each one that can be bound.
#include <cstdint>

class dxRenderTarget;

constexpr int kPreviewTargetCount = 20;
// Slot i (0..19) in the frame's clearing order.
dxRenderTarget& GetPreviewRenderTarget(int index);
uint32_t GetPreviewClearColour(int index);
