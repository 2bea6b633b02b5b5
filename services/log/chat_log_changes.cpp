#include "services/log/chat_log_changes.h"

namespace {
bool g_chatLogChanged = false;
JobChatLinesChangedHook g_jobChatLinesChanged = nullptr;
}

void MarkChatLogChanged() { g_chatLogChanged = true; }
bool IsChatLogChanged() { return g_chatLogChanged; }
void ClearChatLogChanged() { g_chatLogChanged = false; }

void SetJobChatLinesChangedHook(JobChatLinesChangedHook hook) { g_jobChatLinesChanged = hook; }

void NotifyJobChatLinesChanged() {
    if (g_jobChatLinesChanged != nullptr) g_jobChatLinesChanged();
}
