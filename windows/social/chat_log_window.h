#pragma once
// What the chat log windows offer the log lines.
#include "services/log/chat_log_changes.h"

// The job chat store changed (any thread, under the container lock of the
// store): the job chat log window wraps its lines again when it next draws.
// Installed at start-up as the log lines' job-chat notification; the window
// takes the mark.
void RebuildJobChatLines();
bool TakeJobChatChanged();
