#pragma once
// The item lists the server hands the list windows that have no window of
// their own here, as the item list handler reaches them: the plain stored
// list with its title and the free shop window (`CFreeShopWindow`). What
// they are given is kept so the handlers' effects can be seen.
#include <cstdint>
#include <string>
#include <vector>

struct ItemSelectLists {
    // Kind 0: the stored list and its title (at most 255 characters).
    std::u16string plainTitle;
    std::vector<uint32_t> plainValues;
    // Kind 4: the free shop window.
    bool freeShopOpen = false;
    int32_t freeShopRefreshes = 0;
};

ItemSelectLists& GetItemSelectLists();
void ResetItemSelectLists();
