#pragma once
// Test support: ends a desktop fade that a test's task tree started (the
// leave screen fades in when the task tree is built), so the next test starts
// without one.
#include "app/desktop/desktop.h"

namespace desktop_test {

inline void EndDesktopFade() {
    CDesktop& desktop = GetDesktop();
    desktop.AdvanceFade(1.0e6f);
    desktop.AdvanceFade(0.0f);
}

}  // namespace desktop_test
