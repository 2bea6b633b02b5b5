/*
 * Appends announced ids to one list in the order they came, repeats included, until it is cleared.
 */
#include "game/picked_items.h"

namespace {
std::vector<int32_t>& Announced() {
    static std::vector<int32_t> ids;
    return ids;
}
}  // namespace

void AnnouncePickedItem(int32_t groundId) { Announced().push_back(groundId); }
const std::vector<int32_t>& GetAnnouncedPickedItems() { return Announced(); }
void ClearAnnouncedPickedItems() { Announced().clear(); }
