#pragma once
// The ground items the player asked to pick up and whose answer (message
// 2022) has not come; only ids of the ground range (IsPossessionId) are
// kept. Least version of the action rules' list: the pick-up
// request adds the id, the answer drops it. Main thread only.
#include <cstdint>

void AddPendingPickUp(int32_t groundItemId);
// Drops the id (ground ids only); true when it was waiting.
bool DropPendingPickUp(int32_t groundItemId);
bool IsPickUpPending(int32_t groundItemId);
void ClearPendingPickUps();
