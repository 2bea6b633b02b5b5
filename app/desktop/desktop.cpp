#include "app/desktop/desktop.h"

#include "app/frame_tick.h"

#include <algorithm>
#include <cmath>

int32_t UiInputConsumed = 0;
uint32_t GameStateFlags = 0;
int32_t ScreenshotMode = 0;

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
    fadeDirection_ = mode;
    fadePattern_ = pattern;
    return pattern;
}

void CDesktop::AdvanceFade(float frameSeconds) {
    int32_t mode = fadeMode_.load();
    if (mode == 0) return;
    if (fadeElapsed_ > fadeDuration_ || fadeDuration_ <= 0) {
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

float CDesktop::GetFadeRemaining() const {
    if (fadeMode_.load() == 0) return 0.0f;
    return fadeDuration_ > fadeElapsed_ ? fadeDuration_ - fadeElapsed_ : 0.0f;
}

void CDesktop::SetWhiteFade(bool white) {
    if (white) {
        fadeFlags_ |= 1u;
    } else {
        fadeFlags_ &= ~1u;
    }
}

void CDesktop::SetOverlayColour(uint32_t argb, float seconds) {
    overlayStart_ = overlayColour_;
    overlayTarget_ = argb;
    overlayElapsed_ = 0;
    overlayDuration_ = seconds;
    if (seconds <= 0) {
        overlayColour_ = argb;
        overlayDuration_ = 0;
    }
}

namespace {

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xffu; }

uint32_t Blend(uint32_t from, uint32_t to, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>(Channel(from, shift));
        const float b = static_cast<float>(Channel(to, shift));
        out |= (static_cast<uint32_t>(a + (b - a) * t) & 0xffu) << shift;
    }
    return out;
}

}  // namespace

uint32_t CDesktop::AdvanceOverlayColour(float frameSeconds) {
    if (overlayDuration_ > 0) {
        overlayElapsed_ += frameSeconds;
        if (overlayElapsed_ >= overlayDuration_) {
            overlayColour_ = overlayTarget_;
            overlayDuration_ = 0;
        } else {
            const float t = overlayElapsed_ / overlayDuration_;
            if (overlayStart_ == 0) {
                // From nothing only the alpha grows, in the target's colour.
                const auto alpha = static_cast<uint32_t>(Channel(overlayTarget_, 24) * t);
                overlayColour_ = alpha << 24 | (overlayTarget_ & 0xffffffu);
            } else if (overlayTarget_ == 0) {
                const float start = static_cast<float>(Channel(overlayStart_, 24));
                const auto alpha = static_cast<uint32_t>(start - start * t);
                overlayColour_ = alpha << 24 | (overlayStart_ & 0xffffffu);
            } else {
                overlayColour_ = Blend(overlayStart_, overlayTarget_, t);
            }
        }
    }
    return overlayColour_;
}

uint32_t CDesktop::GetFadeColour() const {
    const auto alpha = static_cast<uint32_t>(std::clamp(fadeAlpha_, 0.0f, 1.0f) * 255.0f);
    return alpha << 24 | (IsWhiteFade() ? 0xffffffu : 0u);
}

float FadePatternOffset(int32_t pattern, int32_t mode, int32_t x, int32_t y) {
    static constexpr char kOut[] = "ABCDEFGHSR";
    static constexpr char kIn[] = "BADCHGFERS";
    if (pattern < 1 || pattern > 10) return 0.0f;
    const char g = (mode == 1 ? kIn : kOut)[pattern - 1];
    switch (g) {
        case 'A': return static_cast<float>(255 * x / 256);
        case 'B': return static_cast<float>(255 * (256 - x) / 256);
        case 'C': return static_cast<float>(255 * y / 256);
        case 'D': return static_cast<float>(255 * (256 - y) / 256);
        case 'E': return static_cast<float>(255 * ((x - y + 256) / 2) / 256);
        case 'F': return static_cast<float>(255 * ((512 - x - y) / 2) / 256);
        case 'G': return static_cast<float>(255 * ((x + y) / 2) / 256);
        case 'H': return static_cast<float>(255 * ((y - x + 256) / 2) / 256);
        default: break;
    }
    const float dx = static_cast<float>(x - 128);
    const float dy = static_cast<float>(y - 128);
    const float d = std::sqrt(dx * dx + dy * dy);
    const float rMax = std::sqrt(32768.0f);
    if (g == 'R') return 255.0f * d / rMax;
    return 255.0f * (256.0f - 256.0f * d / rMax) / 256.0f;  // 'S'
}

bool CDesktop::FillFadePattern(uint32_t* texels, int32_t pitchWords) const {
    const int32_t mode = fadeDirection_;
    if (fadePattern_ < 1 || fadePattern_ > 10 || texels == nullptr) return false;
    const int32_t base = static_cast<int32_t>(511.0f * fadeAlpha_) - 255;
    const uint32_t rgb = GetFadeColour() & 0xffffffu;
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const float offset = FadePatternOffset(fadePattern_, mode, x, y);
            const auto sum = static_cast<int32_t>(static_cast<float>(base) + offset);
            const auto alpha = static_cast<uint32_t>(std::clamp(sum, 0, 255));
            texels[y * pitchWords + x] = alpha << 24 | rgb;
        }
    }
    return true;
}
