#pragma once
// The deferred event queue: server event commands posted by the message
// handlers wait here, in posting order, until the event-command dispatcher
// runs them from the root task. The pool is fixed at 2700 slots; posting
// never allocates.
//
// Posting is safe from any thread; the queue's mutex guards the slot search,
// the fill and the append. The dispatcher walks the list from the front and
// finishes the slots whose command has run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

constexpr int32_t kDeferredEventDataBytes = 2048;
constexpr int32_t kDeferredEventSlots = 2700;
// Known event-command codes run from 1 to 61.
constexpr int32_t kEventCommandFirst = 1;
constexpr int32_t kEventCommandLast = 61;
// Bit of ClientStateWord set while a server-driven event runs.
constexpr uint32_t kClientStateInEvent = 0x8;

// The codes whose completion a running event waits for: 1-36 and 58-61.
inline bool IsWaitableEventCommand(int32_t code) { return (code >= 1 && code <= 36) || (code >= 58 && code <= 61); }

struct DeferredEvent {
    int32_t type;       // event-command code; 0 once the dispatcher has finished it
    int32_t sequence;   // 0, or the sequence number given while an event runs
    int32_t limitFlag;  // counted down by the dispatcher's per-frame limit
    int32_t reserved;
    uint8_t data[kDeferredEventDataBytes];
};
static_assert(sizeof(DeferredEvent) == 16 + kDeferredEventDataBytes);

enum class DeferredPostResult {
    Queued,
    BadLength,  // longer than kDeferredEventDataBytes, negative, or no data for a length
    QueueFull,
};

// The name the client gives an event-command code, or null for an unknown one.
const char* EventCommandName(int32_t type);

class DeferredEventQueue {
public:
    DeferredEventQueue();
    DeferredEventQueue(const DeferredEventQueue&) = delete;
    DeferredEventQueue& operator=(const DeferredEventQueue&) = delete;

    // Queues one command behind every waiting one, in the free slot with the
    // lowest index. While clientState has the in-event bit, a waitable code
    // takes the next posted count as its wait sequence number. A refused
    // command is reported in the client log and changes nothing.
    DeferredPostResult Post(int32_t type, const void* data, int32_t length, uint32_t clientState);
    // Every slot and node free, the list empty, the posted count 0.
    void Reset();

    // The dispatcher's walk: the oldest waiting command, the one posted after
    // a given one (null at the end), and the release of a finished command
    // (its type becomes 0 and its slot is free for the next post).
    DeferredEvent* Front();
    DeferredEvent* Next(const DeferredEvent* event);
    void Finish(DeferredEvent* event);

    // The number of waitable commands posted while events ran since the
    // count was last reset (the wait logic resets it).
    int32_t PostedCount() const;
    void ResetPostedCount();

    size_t WaitingCount() const;
    // The pool slot index of a queued command, -1 for a pointer outside the pool.
    int32_t SlotIndex(const DeferredEvent* event) const;

private:
    struct Node {
        DeferredEvent* slot = nullptr;  // null: free
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    Node* NodeOf(const DeferredEvent* event);
    void ResetLocked();

    mutable std::mutex mutex_;
    std::unique_ptr<DeferredEvent[]> slots_;
    std::unique_ptr<Node[]> nodes_;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int32_t posted_ = 0;
    size_t waiting_ = 0;
};

// The client's queue.
DeferredEventQueue& GetDeferredEventQueue();

// Queues one server event command (data of length bytes, at most 2048) with
// the client's current state bits.
void PostDeferredEvent(int32_t type, const void* data, int32_t length);
