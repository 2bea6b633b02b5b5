#include "windows/social/chat_log_window.h"

namespace {
bool g_chatLogChanged = false;
}

void MarkChatLogChanged() { g_chatLogChanged = true; }
bool IsChatLogChanged() { return g_chatLogChanged; }
void ClearChatLogChanged() { g_chatLogChanged = false; }

// The job-chat log window is not created in this build, so there are no
// wrapped lines to rebuild.
void RebuildJobChatLines() {}
