#pragma once
// The item store's map and transfer items as the shell resets them.
#include <cstdint>
#include <string>

// The map items and the transfer items (every item store of the item
// manager): logout and the server change, after which the server sends
// them again.
void ResetItemStoreMapItems();

// The parts description of the golem picture that the golem item in the
// slot shows: the item's master record names a picture id, and the picture
// table holds the description. Empty when the slot, the record or the
// picture is missing.
std::u16string FindGolemItemParts(int32_t slot);
// Registers the golem picture parts of a slot (the item loader; tests).
void SetGolemItemParts(int32_t slot, const std::u16string& parts);
