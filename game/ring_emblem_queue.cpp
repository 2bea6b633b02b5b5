/*
 * Holds emblem requests in one queue shared by the whole program and hands them to a sender,
 * spaced by a countdown. A drain call either lowers the countdown or takes the front pair, so
 * requests leave in the order they came.
 */
#include "game/ring_emblem_queue.h"

#include <deque>
#include <utility>

namespace {

constexpr int32_t kRequestSpacingMs = 3000;

struct EmblemQueue {
    std::deque<std::pair<uint32_t, uint32_t>> pairs;
    int32_t countdownMs = 0;
    RingEmblemRequestSender sender = nullptr;
};

EmblemQueue& Queue() {
    static EmblemQueue queue;
    return queue;
}

}  // namespace

void QueueRingEmblemRequest(uint32_t ring_id, uint32_t version) { Queue().pairs.emplace_back(ring_id, version); }

int32_t DrainRingEmblemQueue(int32_t frame_ms, RingEmblemRequestSender send) {
    EmblemQueue& q = Queue();
    if (q.pairs.empty()) return 0;
    if (q.countdownMs > 0) {
        // A negative frame time counts as 0. The frame that ends the wait still sends nothing:
        // with 1000 ms frames, three lower 3000 to 0 and the fourth sends.
        q.countdownMs -= frame_ms > 0 ? frame_ms : 0;
        return 0;
    }
    // Copied, because pop_front destroys the front pair.
    const auto [ring, version] = q.pairs.front();
    q.pairs.pop_front();
    q.countdownMs = kRequestSpacingMs;
    return send != nullptr ? send(ring, version) : 0;
}

void SetRingEmblemRequestSender(RingEmblemRequestSender send) { Queue().sender = send; }

int32_t DrainRingEmblemQueue(int32_t frame_ms) { return DrainRingEmblemQueue(frame_ms, Queue().sender); }

void ClearEmblemRequests() {
    EmblemQueue& q = Queue();
    q.pairs.clear();
    q.countdownMs = 0;
}

int32_t RingEmblemRequestsWaiting() { return static_cast<int32_t>(Queue().pairs.size()); }
