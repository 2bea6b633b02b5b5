#pragma once
// Which item instance a serial shown in a window names. Each store of items
// the client shows has its own serial range: the own items, the warehouse
// and its transport list, the golem's warehouse and shop, the trade
// partner's offer, stalls, the flying garden, the chip warehouse, another
// character's equipment and the possession catalogue; the mannequin
// window's items answer for serials none of those know. Main thread only.
#include <cstdint>

#include "services/util/item_record.h"

// The record the serial names, or null (always for a serial of 0 or less).
const ItemRecord* FindShownItemRecord(int32_t serial);
