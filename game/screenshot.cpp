#include "game/screenshot.h"

namespace {
bool g_pending = false;
}  // namespace

void RunScreenshotCommand(std::u16string_view) {
    if (!g_pending) {
        g_pending = true;
        return;
    }
    // Writing the picture file belongs to the full command.
    g_pending = false;
}

bool IsScreenshotPending() { return g_pending; }
