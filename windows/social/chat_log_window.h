#pragma once
// What the chat log windows offer the log lines.

// Sets the chat log window's lines-changed flag; the window reads the chat
// log lines again when it draws.
void MarkChatLogChanged();
// The flag, and its reset by the window once it has read the lines.
bool IsChatLogChanged();
void ClearChatLogChanged();

// Only while the job-chat log window exists: empties its wrapped display
// lines and wraps every job-chat line again.
void RebuildJobChatLines();
