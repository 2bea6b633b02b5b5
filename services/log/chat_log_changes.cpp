#include "services/log/chat_log_changes.h"

#include <atomic>

namespace {
// Set where a line is stored, which may be another thread than the window's.
std::atomic<bool> g_chatLogChanged{false};
JobChatLinesChangedHook g_jobChatLinesChanged = nullptr;
}

void MarkChatLogChanged() { g_chatLogChanged.store(true); }
bool IsChatLogChanged() { return g_chatLogChanged.load(); }
void ClearChatLogChanged() { g_chatLogChanged.store(false); }

void SetJobChatLinesChangedHook(JobChatLinesChangedHook hook) { g_jobChatLinesChanged = hook; }

void NotifyJobChatLinesChanged() {
    if (g_jobChatLinesChanged != nullptr) g_jobChatLinesChanged();
}
