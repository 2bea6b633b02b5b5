/*
 * Computes the bingo stamp's animation from elapsed milliseconds alone: one helper scales a
 * rectangle, another fades white, and BingoStampFrameAt combines them.
 */
#include "windows/minigame/bingo_stamp.h"

#include <algorithm>
#include <cmath>

bool ScaleRectAboutCentre(platform::Rect& r, uint32_t t, uint32_t startMs, uint32_t endMs, float a, float b,
                          ScaleHold hold) {
    // Equal times would divide by zero below. On false the rectangle is untouched.
    if (startMs == endMs || a == b) return false;
    const auto mode = static_cast<int32_t>(hold);
    float factor = 0.0f;
    if (t < startMs) {
        if ((mode & 2) == 0) return false;
        factor = a;
    } else if (t > endMs) {
        if ((mode & 1) == 0) return false;
        factor = b;
    } else {
        factor = a + (b - a) * static_cast<float>(t - startMs) / static_cast<float>(endMs - startMs);
    }
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    const auto nw = static_cast<int32_t>(static_cast<float>(w) * factor);
    const auto nh = static_cast<int32_t>(static_cast<float>(h) * factor);
    // Keeps the centre: left 0, width 100 and factor 3 give width 300 and left -100.
    const int32_t left = r.left + w / 2 - nw / 2, top = r.top + h / 2 - nh / 2;
    r = platform::Rect{left, top, left + nw, top + nh};
    return true;
}

uint32_t FadeAlphaColour(uint32_t t, uint32_t startMs, uint32_t endMs, float a, float b) {
    float alpha = b;
    if (t <= startMs) {
        alpha = a;
    } else if (t < endMs && endMs > startMs) {
        alpha = a + (b - a) * static_cast<float>(t - startMs) / static_cast<float>(endMs - startMs);
    }
    // Clamped first so the value fits one byte: 0.5 gives 127.5, rounded to 128, hence 0x80FFFFFF.
    const auto byte = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    return (byte << 24) | 0x00FFFFFFu;
}

BingoStampFrame BingoStampFrameAt(uint32_t t, platform::Rect d) {
    BingoStampFrame f;
    // Both copies below start from this adjusted box.
    if (d.right - d.left > 120) {
        ++d.right;
        ++d.bottom;
    }
    f.press = d;
    f.pressShown = ScaleRectAboutCentre(f.press, t, 0, 600, 3.0f, 1.0f, ScaleHold::kBoth);
    // Between these spans, and after 1000, pressColour keeps the frame's initial value.
    if (t <= 500) {
        f.pressColour = FadeAlphaColour(t, 0, 500, 0.0f, 1.0f);
    } else if (t >= 600 && t <= 1000) {
        f.pressColour = FadeAlphaColour(t, 600, 1000, 1.0f, 0.0f);
    }
    f.ripple = d;
    // At 750 the ripple is 1.2 times the box, at half alpha.
    f.rippleShown = ScaleRectAboutCentre(f.ripple, t, 500, 1000, 1.0f, 1.4f, ScaleHold::kEnd);
    if (f.rippleShown) f.rippleColour = FadeAlphaColour(t, 500, 1000, 1.0f, 0.0f);
    return f;
}
