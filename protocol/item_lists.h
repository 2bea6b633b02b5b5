#pragma once
// The player's whole item set (messages 2521 short and 2522 full), sent
// column by column: entry i of every column describes item i. The handlers
// rebuild the item manager from it and refresh the item windows and the
// garden icon.
#include <cstdint>

#include "session/message_layout.h"

using ItemListShortMsg =
    wire::Msg<2521, wire::u32s<100>, wire::u32s<100>, wire::bytes<100>, wire::u32s<100>, wire::rep<4, wire::u16s<100>>,
              wire::bytes<100>, wire::u16s<100>, wire::bytes<100>>;
using ItemListMsg = wire::Msg<2522, wire::rep<3, wire::u32s<100>>, wire::bytes<100>, wire::u32s<100>,
                              wire::rep<4, wire::u16s<100>>, wire::bytes<100>, wire::u16s<100>, wire::u32s<100>,
                              wire::rep<44, wire::u16s<100>>, wire::bytes<100>>;

int32_t OnItemListShort(const RecordView<ItemListShortMsg>& msg);
int32_t OnItemList(const RecordView<ItemListMsg>& msg);

// Updates the garden icon window from the item manager's bags.
void RefreshGardenIcon();
