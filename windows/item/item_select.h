#pragma once
// The item lists the server hands the selection windows, as the item list
// handlers reach them: the plain stored list with its title, the
// special-open list (`CItemSpecOpenWnd`), the selection manager
// (`CItemSelectManager` with `CItemSelectWnd`) and the free shop window
// (`CFreeShopWindow`). What they are given is kept so the handlers' effects
// can be seen; a window is open only when a handler or a test opens it.
#include <cstdint>
#include <string>
#include <vector>

struct ItemSelectEntry {
    uint32_t value = 0;
    uint16_t count = 0;
};

struct ItemSelectLists {
    // Kind 0: the stored list and its title (at most 255 characters).
    std::u16string plainTitle;
    std::vector<uint32_t> plainValues;
    // Kind 2: the special-open list.
    std::u16string specOpenTitle;
    std::vector<uint32_t> specOpenValues;
    uint8_t specOpenValue = 0;
    std::u16string specOpenText;
    bool specOpenWndOpen = false;
    // Kind 3: the selection manager.
    std::u16string selectTitle;
    std::vector<ItemSelectEntry> selectEntries;
    uint8_t selectMode = 0;
    std::u16string selectText;
    bool selectWndOpen = false;
    // Kind 4: the free shop window.
    bool freeShopOpen = false;
    int32_t freeShopRefreshes = 0;
};

ItemSelectLists& GetItemSelectLists();
void ResetItemSelectLists();
