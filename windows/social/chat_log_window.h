#pragma once
// What the chat log windows offer the stored log lines (any thread, under the
// container lock of the store).

// Sets the chat log window's dirty flag (an atomic exchange); the window
// wraps the stored lines again when it next draws.
void MarkChatLogChanged();
// The flag, and its reset by the window once it has read the lines.
bool IsChatLogChanged();
void ClearChatLogChanged();

// The job chat store changed: the job chat log window wraps its lines again
// when it next draws. The window takes the mark.
void RebuildJobChatLines();
bool TakeJobChatChanged();
