#include "app/desktop/desktop.h"

#include "app/frame_tick.h"

int32_t UiInputConsumed = 0;
uint32_t GameStateFlags = 0;

void CDesktop::SetMousePosition(int32_t left, int32_t right, int32_t middle, int32_t extra1, int32_t extra2,
                                int32_t wheel, int32_t x, int32_t y) {
    mouseButtons_[0] = left;
    mouseButtons_[1] = right;
    mouseButtons_[2] = middle;
    mouseButtons_[3] = extra1;
    mouseButtons_[4] = extra2;
    mouseWheel_ = wheel;
    mouse_ = platform::Point{x, y};
}

// The desktop's controls take no window message until they are built.
bool CDesktop::OnMessage(uint32_t, uint64_t, int64_t, int64_t*) { return false; }

CDesktop& GetDesktop() {
    static CDesktop desktop;
    return desktop;
}

int32_t CDesktop::StartFade(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern) {
    bool running = fadeMode_.load() != 0;
    if (mode == 1) {
        fadeStartAlpha_ = running ? fadeAlpha_ : 1.0f;
        fadeTargetAlpha_ = 0.0f;
        ResetFrameStats();
    } else {
        fadeStartAlpha_ = running ? fadeAlpha_ : 0.0f;
        fadeTargetAlpha_ = 1.0f;
    }
    if (fromCurrent) fadeStartAlpha_ = fadeAlpha_;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
    fadeMode_.exchange(mode);
    fadePattern_ = pattern;
    return pattern;
}

void CDesktop::AdvanceFade(float frameSeconds) {
    int32_t mode = fadeMode_.load();
    if (mode == 0) return;
    if (fadeElapsed_ > fadeDuration_) {
        fadeElapsed_ = fadeDuration_;
        if (mode == 1) {
            GameStateFlags |= 0x1;
            fadeFlags_ &= ~1u;
        }
        fadeMode_.exchange(0);
    }
    float t = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f;
    fadeAlpha_ = fadeStartAlpha_ + (fadeTargetAlpha_ - fadeStartAlpha_) * t;
    fadeElapsed_ += frameSeconds;
}
