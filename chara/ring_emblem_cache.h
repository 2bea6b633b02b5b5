#pragma once
// Dropping a ring's settled emblem, so that it is asked for again when next
// drawn.
#include <cstdint>

void ReleaseRingEmblem(uint32_t ring_id);
