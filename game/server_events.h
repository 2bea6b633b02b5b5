#pragma once
// Server event commands as the shell drives them.

#include <cstdint>

// Runs one event command from its data (at most 2048 bytes, as posted).
using EventCommandExecutor = void (*)(const uint8_t* data);
// Installs the executor of an event-command type (1 to 61; null removes it).
void SetEventCommandExecutor(int32_t type, EventCommandExecutor executor);

// Runs the queued server event commands once per frame (root task), in
// posting order.
void ProcessDeferredEvents();
// Empties the deferred event queue: every slot and node, both sequence
// counters and the per-frame limit.
void ResetDeferredEvents();
// Releases the records of the server event-command module (shutdown, logout).
void ReleaseServerEventRecords();
