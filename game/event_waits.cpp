// The completion bookkeeping of the event commands: the posted count (kept
// by the deferred event queue as it numbers waitable commands), the
// completed count and the one pending completion with its wait condition.
#include <array>
#include <cmath>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "core/thread/frame_timer.h"
#include "game/server_events.h"

namespace {

// Code 0 means that nothing is pending. Of the values only values[0] is read back here, as the
// milliseconds left of a COMM_RECV_WAITFRAME.
struct Completion {
    int32_t code = 0;
    std::array<uint32_t, 8> values{};
};

struct WaitState {
    int32_t completed = 0;
    Completion pending;
    float (*frameSeconds)() = nullptr;
};

WaitState& EventWaitState() {
    static WaitState state;
    return state;
}

bool InEvent() { return (ClientStateWord & kClientStateInEvent) != 0; }

int32_t Posted() { return GetDeferredEventQueue().PostedCount(); }

// The waits compare the two counts, so they go to zero together; clearing one alone would make the
// next commands look open or done when they are not.
void ResetCounts() {
    EventWaitState().completed = 0;
    GetDeferredEventQueue().ResetPostedCount();
}

void Release() {
    ++EventWaitState().completed;
    EventWaitState().pending.code = 0;
}

float FrameSeconds() { return EventWaitState().frameSeconds ? EventWaitState().frameSeconds() : GetFrameDeltaTime(); }

// True while the pending completion still holds the run.
bool StillWaiting(EventWorld& w) {
    Completion& c = EventWaitState().pending;
    switch (c.code) {
        case COMM_RECV_FADE: return w.FadeMode() != 0;
        case COMM_RESVMESSAGE: return w.TalkWindowExists() || w.AdventureShown();
        case COMM_RECV_CHOICE: return w.ChoiceWindowExists();
        case COMM_INPUTSTRING: return w.InputWindowExists();
        case COMM_RECV_WAITFRAME: {
            // The frame's seconds become milliseconds and the rest is cut to a whole number. With
            // 500 left and frames of 0.25 s the calls leave 250 and then 0, both still waiting;
            // the third falls below zero and lets go.
            const double remaining = static_cast<double>(c.values[0]) - static_cast<double>(FrameSeconds()) * 1000.0;
            if (remaining >= 0.0) {
                c.values[0] = static_cast<uint32_t>(remaining);
                return true;
            }
            c.values[0] = 0;
            return false;
        }
        // A code without a case, such as COMM_EVENTEND, holds nothing and is released by the next
        // ResolveEventCommandWait.
        default: return false;
    }
}

}  // namespace

int32_t SetEventCommandCompletion(int32_t code, const uint32_t* values, int32_t count) {
    // Refused before the pending completion is touched. An accepted call replaces it whole, and
    // null values leave zeros.
    if (count > 8) return -1;
    Completion& c = EventWaitState().pending;
    c = Completion{};
    c.code = code;
    for (int32_t i = 0; i < count && values; ++i) c.values[static_cast<size_t>(i)] = values[i];
    return 0;
}

// Returns 1 while the pending completion holds the run. A 0 does not promise that all posted
// commands are completed; IsEventCommandWaiting answers that.
int32_t ResolveEventCommandWait() {
    WaitState& s = EventWaitState();
    if (s.completed >= Posted() && !InEvent() && s.pending.code == 0) {
        ResetCounts();
        return 0;
    }
    if (s.pending.code != 0) {
        EventWorld& w = GetEventWorld();
        if (StillWaiting(w)) return 1;
        // Read before Release, which sets the code to 0.
        const bool eventEnd = s.pending.code == COMM_EVENTEND;
        Release();
        if (eventEnd) w.ResetEventView();
    }
    if (s.completed >= Posted()) ResetCounts();
    return 0;
}

// Not a plain query: answering false also resets both counts. A running event means waiting even
// when the counts agree.
bool IsEventCommandWaiting() {
    WaitState& s = EventWaitState();
    if (s.completed < Posted() || InEvent() || s.pending.code != 0) return true;
    ResetCounts();
    return false;
}

void CountEventCommandCompleted() { ++EventWaitState().completed; }
int32_t GetCompletedEventCount() { return EventWaitState().completed; }
int32_t GetPendingCompletionCode() { return EventWaitState().pending.code; }
void SetEventFrameClock(float (*seconds)()) { EventWaitState().frameSeconds = seconds; }
