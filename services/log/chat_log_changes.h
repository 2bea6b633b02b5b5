#pragma once
// What the log lines tell the log windows: the chat log's lines-changed flag,
// which the chat log window reads when it draws, and the job-chat lines
// notification.

// Sets the chat log window's lines-changed flag; the window reads the chat
// log lines again when it draws.
void MarkChatLogChanged();
// The flag, and its reset by the window once it has read the lines.
bool IsChatLogChanged();
void ClearChatLogChanged();

// Called after the job-chat lines change (a line added, the list cleared).
// The job-chat log window installs it at start-up; unset, nothing is called.
using JobChatLinesChangedHook = void (*)();
void SetJobChatLinesChangedHook(JobChatLinesChangedHook hook);
void NotifyJobChatLinesChanged();
