#pragma once
// Field state messages: the own player's warp within the map.
#include <cstdint>

#include "session/message_layout.h"

namespace field_state {
struct Warp : wire::rep<3, wire::u8> {};  // cell x, cell y, direction code
}  // namespace field_state

using PlayerWarpMsg = wire::Msg<4610, field_state::Warp>;

// Places the own player on the cell's centre facing the direction code x 45
// degrees; returns 1 to the parser, also without an own player.
int32_t OnPlayerWarp(const RecordView<PlayerWarpMsg>& msg);
