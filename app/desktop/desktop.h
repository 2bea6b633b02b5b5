#pragma once
// The desktop: the root window of the interface. This holds the fade state
// that the frame tick and the loading job read, and the per-frame input flag.
#include <atomic>
#include <cstdint>

#include "platform/window/geometry.h"

class CDesktop {
public:
    // Whether the desktop window exists (created by the desktop start-up).
    bool IsCreated() const { return created_; }
    void SetCreated(bool created) { created_ = created; }
    // The desktop's rectangle in client coordinates of the main window.
    platform::Rect GetRect() const { return rect_; }
    void SetRect(platform::Rect rect) { rect_ = rect; }

    // The mouse state the window procedure hands over with every mouse message.
    void SetMousePosition(int32_t left, int32_t right, int32_t middle, int32_t extra1, int32_t extra2,
                          int32_t wheel, int32_t x, int32_t y);
    platform::Point GetMousePosition() const { return mouse_; }
    int32_t GetMouseWheel() const { return mouseWheel_; }
    // The interface's share of the window procedure: true when it handled the
    // message and wrote *result.
    bool OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result);

    // Keyboard focus on the desktop itself (no window of the interface has it).
    bool HasFocus() const { return focused_; }
    void SetFocus(bool focused) { focused_ = focused; }

    // The fade texture follows the device: released before a reset, made again after.
    void CreateFadeTexture() { fadeTexture_ = true; }
    void ReleaseFadeTexture() { fadeTexture_ = false; }
    bool HasFadeTexture() const { return fadeTexture_; }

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
    bool focused_ = true;
    bool fadeTexture_ = false;
    platform::Rect rect_;
    platform::Point mouse_;
    int32_t mouseButtons_[5] = {};
    int32_t mouseWheel_ = 0;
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
