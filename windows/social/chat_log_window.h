#pragma once
// What the chat log windows offer the log lines.
#include "services/log/chat_log_changes.h"

// Only while the job-chat log window exists: empties its wrapped display
// lines and wraps every job-chat line again. Installed at start-up as the
// log lines' job-chat notification.
void RebuildJobChatLines();
