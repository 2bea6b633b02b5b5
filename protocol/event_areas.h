#pragma once
// The server's event areas on the field: an area with its effect is added,
// the area effects are started again, and an entered area is released so
// that it may be reported once more.
#include <cstdint>

#include "session/message_layout.h"

namespace event_area_msgs {
struct Key : wire::u16 {};
struct Rect : wire::rep<4, wire::u8> {};  // x1, y1, x2, y2 (cells, inclusive)
struct EffectId : wire::u32 {};
struct Flag : wire::u8 {};
}  // namespace event_area_msgs

using EventAreaAddMsg = wire::Msg<8850, event_area_msgs::Key, event_area_msgs::Rect, event_area_msgs::EffectId>;
using EventAreaEffectsMsg = wire::Msg<8851>;
using EventAreaResultMsg = wire::Msg<8853, event_area_msgs::Flag, event_area_msgs::Key>;

int32_t OnFieldObjectState(const RecordView<EventAreaAddMsg>& msg);
int32_t OnFieldObjectsRefresh(const RecordView<EventAreaEffectsMsg>& msg);
int32_t OnFieldObjectRemove(const RecordView<EventAreaResultMsg>& msg);
