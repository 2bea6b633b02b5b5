#pragma once
// What the log lines tell the log windows: a lines-changed mark for the chat
// log and one for the job-chat log. A line is marked where it is stored, under
// the store's container lock and maybe on another thread; the window takes
// the mark when it draws, on the main thread, and wraps its lines again then.
// Wrapping at the store would take the draw lock inside the container lock,
// the reverse order of the drawing.

// The chat log lines changed.
void MarkChatLogChanged();
// Whether they changed since the last take; the mark is cleared in one step,
// so a line stored between a test and a clear is never lost.
bool TakeChatLogChanged();

// The job-chat lines changed (a line added, the list cleared).
void MarkJobChatLogChanged();
bool TakeJobChatLogChanged();
