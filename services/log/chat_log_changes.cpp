#include "services/log/chat_log_changes.h"

#include <atomic>

namespace {
std::atomic<bool> g_chatLogChanged{false};
std::atomic<bool> g_jobChatLogChanged{false};
}  // namespace

void MarkChatLogChanged() { g_chatLogChanged.store(true); }
bool TakeChatLogChanged() { return g_chatLogChanged.exchange(false); }

void MarkJobChatLogChanged() { g_jobChatLogChanged.store(true); }
bool TakeJobChatLogChanged() { return g_jobChatLogChanged.exchange(false); }
