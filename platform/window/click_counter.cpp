#include "platform/window/click_counter.h"

#include <cstdlib>

namespace platform {

uint32_t ClickCounter::Press(uint8_t button, uint32_t timeMs, Point point) {
    // Unsigned subtraction keeps the pause right across the clock's wrap.
    const bool continues = count_ > 0 && button == button_ && timeMs - timeMs_ <= kDoubleClickMs &&
                           std::abs(point.x - point_.x) <= kDoubleClickRadius &&
                           std::abs(point.y - point_.y) <= kDoubleClickRadius;
    count_ = continues && count_ < UINT32_MAX ? count_ + 1 : 1;
    button_ = button;
    timeMs_ = timeMs;
    point_ = point;
    return count_;
}

}  // namespace platform
