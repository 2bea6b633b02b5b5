#pragma once
// Item drop results: the server's answer to the player's drop request.
#include <cstdint>

#include "session/message_layout.h"

namespace item_drop {
struct Serial : wire::u32 {};
struct Result : wire::u8 {};
}  // namespace item_drop

using ItemDropResultMsg = wire::Msg<2001, item_drop::Serial, item_drop::Result>;

int32_t OnItemDropResult(const RecordView<ItemDropResultMsg>& msg);
