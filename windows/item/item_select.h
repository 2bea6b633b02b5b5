#pragma once
// The plain item list the server hands over (kind 0 of the item list
// handler), kept with its title for the windows that ask for it.
#include <cstdint>
#include <string>
#include <vector>

struct ItemSelectLists {
    // Kind 0: the stored list and its title (at most 255 characters).
    std::u16string plainTitle;
    std::vector<uint32_t> plainValues;
};

ItemSelectLists& GetItemSelectLists();
void ResetItemSelectLists();
