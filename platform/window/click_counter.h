#pragma once
// Counts the presses of a run of clicks (1 for a single click, 2 for a
// double click...) from the times the presses were made, not the times the
// program read them: a program that draws slowly reads the two presses of a
// double click a frame apart, and two separate clicks in one go.
#include <cstdint>

#include "platform/window/geometry.h"

namespace platform {

class ClickCounter {
public:
    // The longest pause between the presses of a run and how far (in
    // pixels, each way) a press may lie from the run's last one.
    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int32_t kDoubleClickRadius = 32;

    // A press of the button at the point, made at the time (milliseconds of
    // any clock that runs forward and may wrap around); returns its place in
    // its run of clicks, from 1.
    uint32_t Press(uint8_t button, uint32_t timeMs, Point point);

private:
    uint8_t button_ = 0;
    uint32_t timeMs_ = 0;
    Point point_{};
    uint32_t count_ = 0;
};

}  // namespace platform
