#include "game/server_events.h"

#include "app/log/deferred_event_queue.h"

// The executors of the event commands come with the player-action
// subsystem; until then every queued command is finished as it is reached,
// so the queue never fills behind a command nobody runs.
void ProcessDeferredEvents() {
    DeferredEventQueue& queue = GetDeferredEventQueue();
    DeferredEvent* event = queue.Front();
    while (event) {
        DeferredEvent* next = queue.Next(event);
        queue.Finish(event);
        event = next;
    }
}

void ResetDeferredEvents() { GetDeferredEventQueue().Reset(); }

void ReleaseServerEventRecords() {}
