#pragma once
// The client's main window on the headless window system, standing away from
// the screen's corner as it does on a desktop, so that a screen point and a
// point of the client area differ by the window's place. The toolkit's main
// window is set while it lives.
#include <cstdint>

#include "platform/window/tests/window_test_support.h"
#include "ui/toolkit/ctrl_base.h"

namespace toolkit_test {

class OffsetMainWindow {
public:
    explicit OffsetMainWindow(int32_t x = 128, int32_t y = 128, int32_t width = 1024, int32_t height = 768) {
        window_ = os_.Create(u"vyr", platform::Rect{x, y, x + width, y + height}, {}, 0);
        vanta::SetMainWindow(window_.id);
    }
    ~OffsetMainWindow() { vanta::SetMainWindow(0); }
    OffsetMainWindow(const OffsetMainWindow&) = delete;
    OffsetMainWindow& operator=(const OffsetMainWindow&) = delete;

    platform::WindowHandle Handle() const { return window_; }

private:
    window_test::RecordingWindows os_;
    platform::ScopedWindowSystem scoped_{os_.System()};
    platform::WindowHandle window_;
};

}  // namespace toolkit_test
