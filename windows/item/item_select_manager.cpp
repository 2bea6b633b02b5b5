#include "windows/item/item_select_manager.h"

CItemSelectManager& CItemSelectManager::Instance() {
    static CItemSelectManager manager;
    return manager;
}
