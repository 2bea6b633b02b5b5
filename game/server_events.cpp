#include "game/server_events.h"

// No server event command can be queued before the game sessions exist, so
// the per-frame walk finds nothing and there are no records to release.
void ProcessDeferredEvents() {}
void ReleaseServerEventRecords() {}
