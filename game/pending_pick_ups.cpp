/*
 * Holds the ids in one set, so adding an id twice still leaves one wait, which the first drop
 * ends. Ids outside the ground range change nothing.
 */
#include "game/pending_pick_ups.h"

#include <set>

#include "game/item_manager.h"

namespace {

std::set<int32_t>& Pending() {
    static std::set<int32_t> ids;
    return ids;
}

}  // namespace

void AddPendingPickUp(int32_t groundItemId) {
    if (IsPossessionId(groundItemId)) Pending().insert(groundItemId);
}

bool DropPendingPickUp(int32_t groundItemId) {
    return IsPossessionId(groundItemId) && Pending().erase(groundItemId) > 0;
}

bool IsPickUpPending(int32_t groundItemId) { return Pending().count(groundItemId) > 0; }

void ClearPendingPickUps() { Pending().clear(); }
