#pragma once
// The short flash an information window plays over its time line when the
// server gives it more time: an interface effect started at a place inside
// the window, drawn into the 2D list every frame until its duration has run.
// Main thread only.
#include <cstdint>

#include "platform/window/geometry.h"

class WindowTimeEffect {
public:
    static constexpr int32_t kEffectId = 1601;
    static constexpr float kDurationMs = 500.0f;

    ~WindowTimeEffect() { Stop(); }
    // Starts the flash at (x, y) inside the window; nothing while one runs.
    void Start(int32_t x, int32_t y);
    void Stop();
    // Advances by the frame time and draws at the window's place; then sets
    // the point filter states the window's own images need.
    void Draw(const platform::Rect& window);
    bool Running() const { return running_; }

private:
    bool running_ = false;
    int32_t instance_ = -1;
    int32_t x_ = 0, y_ = 0;
    float elapsedMs_ = 0.0f;
};
