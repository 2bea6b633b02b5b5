#pragma once
// The desktop: the root window of the interface. This holds the fade state
// that the frame tick and the loading job read, and the per-frame input flag.
#include <atomic>
#include <cstdint>

class CDesktop {
public:
    // Whether the desktop window exists (created by the desktop start-up).
    bool IsCreated() const { return created_; }
    void SetCreated(bool created) { created_ = created; }

    // mode 1 fade in, 2 fade out; fromCurrent starts from the alpha shown now.
    // Returns pattern.
    int32_t StartFade(int32_t mode, float seconds, uint8_t fromCurrent, int32_t pattern);
    // 0 when no fade runs. Safe from any thread.
    int32_t GetFadeMode() const { return fadeMode_.load(); }
    // Advances a running fade by the frame time; ends it when its time ran out.
    void AdvanceFade(float frameSeconds);
    float GetFadeAlpha() const { return fadeAlpha_; }

    // Connection lamps: 0 lobby connection, 1 lobby login, 2 game connection,
    // 3 game login; state 0 off, 1 under way, 2 up. Other indexes are ignored.
    void SetConnectionLamp(int32_t index, int32_t state) {
        if (index >= 0 && index < 4) lamps_[index] = state;
    }
    int32_t GetConnectionLamp(int32_t index) const { return index >= 0 && index < 4 ? lamps_[index] : 0; }

private:
    bool created_ = false;
    std::atomic<int32_t> fadeMode_{0};
    float fadeStartAlpha_ = 0;
    float fadeTargetAlpha_ = 0;
    float fadeAlpha_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    int32_t fadePattern_ = 0;
    uint32_t fadeFlags_ = 0;
    int32_t lamps_[4] = {};
};

// The one desktop of the process.
CDesktop& GetDesktop();

// Set when the interface took an input message in this frame; the frame tick
// clears it.
extern int32_t UiInputConsumed;
// Bits of the game state; 0x1 is set when a fade-in ends.
extern uint32_t GameStateFlags;
