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
using RingEmblemRequestSender = int32_t (*)(uint32_t ring_id, uint32_t version);
int32_t DrainRingEmblemQueue(int32_t frame_ms, RingEmblemRequestSender send);
// The sender the character task's drain uses (the lobby session installs
// its request sender when its context is made); null sends nothing.
void SetRingEmblemRequestSender(RingEmblemRequestSender send);
// The character task's drain, through the installed sender.
int32_t DrainRingEmblemQueue(int32_t frame_ms);
// Empties the queue; the countdown restarts at 0.
void ClearEmblemRequests();
int32_t RingEmblemRequestsWaiting();
