#pragma once
// Field state messages: the own player's warp within the map, the ground
// attribute bits the server sets over a rectangle or a line, and the
// weather.
#include <cstdint>

#include "session/message_layout.h"

namespace field_state {
struct Warp : wire::rep<3, wire::u8> {};  // cell x, cell y, direction code
struct Rect : wire::rep<4, wire::u32> {};  // left, top, right, bottom
struct Mask : wire::u32 {};
struct On : wire::u8 {};
struct LineAt : wire::rep<3, wire::u32> {};  // x, y, half length
struct LineDirection : wire::u8 {};
struct WeatherKind : wire::u8 {};
}  // namespace field_state

using PlayerWarpMsg = wire::Msg<4610, field_state::Warp>;
using GroundAttributeMsg = wire::Msg<3050, field_state::Rect, field_state::Mask, field_state::On>;
using GroundAttribute2Msg = wire::Msg<3051, field_state::LineAt, field_state::LineDirection, field_state::Mask,
                                      field_state::On>;
using WeatherMsg = wire::Msg<5052, field_state::WeatherKind>;

// Places the own player on the cell's centre facing the direction code x 45
// degrees; returns 1 to the parser, also without an own player.
int32_t OnPlayerWarp(const RecordView<PlayerWarpMsg>& msg);
// The attribute bits of the mask set (or cleared) over the rectangle.
int32_t OnGroundAttribute(const RecordView<GroundAttributeMsg>& msg);
// The same along a line through a cell.
int32_t OnGroundAttribute2(const RecordView<GroundAttribute2Msg>& msg);
// Kind 0: the map's own environment; 1, 2: the two weather environments.
int32_t OnWeather(const RecordView<WeatherMsg>& msg);
