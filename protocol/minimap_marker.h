#pragma once
// The server's marker on the minimap: an effect played at a ground cell of
// the open minimap for five seconds, in place of the markers before it.
#include <cstdint>

#include "session/message_layout.h"

namespace minimap_marker {
struct Cell : wire::rep<2, wire::u8> {};  // cell x, cell y
struct EffectId : wire::u32 {};
}  // namespace minimap_marker

using MiniMapMarkerMsg = wire::Msg<3901, minimap_marker::Cell, minimap_marker::EffectId>;

// Nothing while the minimap is closed; a cell off the current map or an
// effect id past the signed range is dropped with a client-log line.
int32_t OnMiniMapMarker(const RecordView<MiniMapMarkerMsg>& msg);
