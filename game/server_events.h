#pragma once
// Server event commands as the shell drives them.

// Runs the queued server event commands once per frame (root task).
void ProcessDeferredEvents();
// Releases the records of the server event-command module (shutdown, logout).
void ReleaseServerEventRecords();
