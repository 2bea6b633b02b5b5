#include "game/server_events.h"

#include <array>

#include "app/log/deferred_event_queue.h"

namespace {

std::array<EventCommandExecutor, kEventCommandLast + 1>& Executors() {
    static std::array<EventCommandExecutor, kEventCommandLast + 1> executors{};
    return executors;
}

}  // namespace

void SetEventCommandExecutor(int32_t type, EventCommandExecutor executor) {
    if (type < kEventCommandFirst || type > kEventCommandLast) return;
    Executors()[static_cast<size_t>(type)] = executor;
}

// The commands whose executors are installed run; the others (their
// executors come with the player-action subsystem) are finished as they are
// reached, so the queue never fills behind a command nobody runs.
void ProcessDeferredEvents() {
    DeferredEventQueue& queue = GetDeferredEventQueue();
    DeferredEvent* event = queue.Front();
    while (event) {
        DeferredEvent* next = queue.Next(event);
        const int32_t type = event->type;
        if (type >= kEventCommandFirst && type <= kEventCommandLast) {
            if (EventCommandExecutor run = Executors()[static_cast<size_t>(type)]) run(event->data);
        }
        queue.Finish(event);
        event = next;
    }
}

void ResetDeferredEvents() { GetDeferredEventQueue().Reset(); }

void ReleaseServerEventRecords() {}
