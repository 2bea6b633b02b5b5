/*
 * Resetting assigns into the one shared instance, so references to it stay valid.
 */
#include "windows/item/item_select.h"

ItemSelectLists& GetItemSelectLists() {
    static ItemSelectLists lists;
    return lists;
}

void ResetItemSelectLists() { GetItemSelectLists() = ItemSelectLists{}; }
