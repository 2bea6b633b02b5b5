#pragma once
// The item table: master records of every item id.
#include <cstddef>
#include <cstdint>

struct ItemMasterRecord {
    int32_t id = 0;
};

class CItemContainer {
public:
    // The master record of the id; a shared default record for an id above 0
    // that the table lacks; null for an id of 0 or less.
    static const ItemMasterRecord* Find(int32_t itemId);
};
