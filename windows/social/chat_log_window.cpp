#include "windows/social/chat_log_window.h"

#include <atomic>

namespace {
std::atomic<bool> g_jobChatChanged{false};
}

// Called with the container lock held, maybe from another thread: the window
// wraps the lines again when it next draws, on the main thread, taking the
// draw lock before the container lock. Wrapping here would take the draw lock
// inside the container lock, the reverse order of the drawing.
void RebuildJobChatLines() { g_jobChatChanged.exchange(true); }
bool TakeJobChatChanged() { return g_jobChatChanged.exchange(false); }
