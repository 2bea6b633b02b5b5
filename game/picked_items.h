#pragma once
// The ground items the own player picked up, as the item manager announces
// them. This version records the announced ground ids (the pick-up notice
// itself comes with the item manager's own work).
#include <cstdint>
#include <vector>

void AnnouncePickedItem(int32_t groundId);
const std::vector<int32_t>& GetAnnouncedPickedItems();
void ClearAnnouncedPickedItems();
