#pragma once
// The ring manager's queue of emblem requests: rings whose emblem file the
// character manager did not find, asked of the lobby server one at a time.
#include <cstdint>

// Appends (ring id, version) to the queue.
void QueueRingEmblemRequest(uint32_t ring_id, uint32_t version);
// Once per frame of the character task: with pairs waiting, the countdown goes
// down by the frame time; at 0 or below the first pair is handed to `send`
// and the countdown restarts at 3000 ms. The first request after a quiet
// spell goes at once, the following ones at least 3 s apart. Returns the
// sender's result, or 0 when nothing was sent.
int32_t DrainRingEmblemQueue(int32_t frame_ms, int32_t (*send)(uint32_t ring_id, uint32_t version));
// Empties the queue; the countdown restarts at 0.
void ClearEmblemRequests();
int32_t RingEmblemRequestsWaiting();
