#pragma once
// Server event commands as the shell drives them.

// Runs the queued server event commands once per frame (root task), in
// posting order.
void ProcessDeferredEvents();
// Empties the deferred event queue: every slot and node, both sequence
// counters and the per-frame limit.
void ResetDeferredEvents();
// Releases the records of the server event-command module (shutdown, logout).
void ReleaseServerEventRecords();
