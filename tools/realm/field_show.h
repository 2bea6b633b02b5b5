#pragma once
// The game peer's field show, played once the scripted field events' map
// change has put the own character on its new cell: an event area with a
// bonfire two cells east of it (the client reports 8852 when the player
// walks in), then camera work 1 (the "1.txt" of the client's base
// directory) and, when its keys have run, the camera handed back.
#include <cstdint>
#include <vector>

#include "tools/realm/field_events.h"

namespace realm {

inline constexpr uint16_t kFieldShowAreaKey = 300;
inline constexpr uint32_t kFieldShowAreaEffect = 9932;
inline constexpr uint32_t kFieldShowCameraWork = 1;
inline constexpr uint32_t kFieldShowCameraStopMs = 13000;

// The area spans columns x + 2 .. x + 3 and rows y - 1 .. y + 1 of the place.
std::vector<FieldEvent> FieldShowScript(const FieldEventPlace& place);

}  // namespace realm
