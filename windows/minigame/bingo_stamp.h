#pragma once
// The bingo stamp's press: the stamp falls from three times its size onto
// its cell within 600 ms, fading in over the first 500 ms and out from 600 to
// 1000 ms, while a ripple grows from its size to 1.4 times and fades from 500
// to 1000 ms; the landing sound plays once after 480 ms.
#include <cstdint>

#include "platform/window/geometry.h"

inline constexpr uint32_t kStampHideMs = 500;
inline constexpr uint32_t kStampEndMs = 1000;
inline constexpr uint32_t kStampSoundMs = 480;
inline constexpr int32_t kStampSound = 2838;

// Hold modes of ScaleRectAboutCentre: which ends of the window keep their factor.
enum class ScaleHold : int32_t { kNone = 0, kEnd = 1, kStart = 2, kBoth = 3 };

// r scaled about its centre by the factor that t gives between startMs and
// endMs (from a to b); false when the window or the factors are empty, or
// when t lies outside the window on a side the hold mode does not keep.
bool ScaleRectAboutCentre(platform::Rect& r, uint32_t t, uint32_t startMs, uint32_t endMs, float a, float b,
                          ScaleHold hold);
// White with the alpha that t gives between startMs and endMs (from a to b,
// held at both ends).
uint32_t FadeAlphaColour(uint32_t t, uint32_t startMs, uint32_t endMs, float a, float b);

struct BingoStampFrame {
    bool pressShown = false;
    platform::Rect press{};
    uint32_t pressColour = 0;
    bool rippleShown = false;
    platform::Rect ripple{};
    uint32_t rippleColour = 0;
};
// The two pictures of the press t ms after it started, for the stamp's
// destination rectangle.
BingoStampFrame BingoStampFrameAt(uint32_t t, platform::Rect destination);
