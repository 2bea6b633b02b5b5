/*
 * Lays out the appear and leave messages as lists of tag types, which the handlers name in Get<>
 * to read a field.
 */
#pragma once
// Items lying on the ground: dropped into view and taken away (picked up or
// gone).
#include <cstdint>

#include "session/message_layout.h"

namespace ground_items {
struct GroundId : wire::u32 {};
struct ItemId : wire::u32 {};
// Index 0 is x and index 1 is y; at one byte each, a cell coordinate cannot pass 255.
struct Cell : wire::rep<2, wire::u8> {};
struct Count : wire::u16 {};
struct Dropper : wire::rep<2, wire::u32> {};  // dropper id, dropper flag
struct Ignored : wire::u8 {};
// A count of 0 means no possessor, and the handler then passes an empty name on.
struct Possessor : wire::bytes<512> {};
struct Flags : wire::u32 {};
struct Rental : wire::u8 {};
struct Picked : wire::u8 {};
struct Picker : wire::u32 {};
// Both bounds are inclusive and fit int32_t, so an id in the range stays positive through the
// handlers' casts.
inline constexpr uint32_t kAnnouncedFirst = 1000000001;
inline constexpr uint32_t kAnnouncedLast = 1999999999;
}  // namespace ground_items

using GroundItemAppearMsg =
    wire::Msg<2005, ground_items::GroundId, ground_items::ItemId, ground_items::Cell, ground_items::Count,
              ground_items::Dropper, ground_items::Ignored, ground_items::Possessor, ground_items::Flags,
              ground_items::Rental>;
using GroundItemLeaveMsg = wire::Msg<2015, ground_items::GroundId, ground_items::Picked, ground_items::Picker>;

int32_t OnGroundItemAppear(const RecordView<GroundItemAppearMsg>& msg);
int32_t OnGroundItemLeave(const RecordView<GroundItemLeaveMsg>& msg);
