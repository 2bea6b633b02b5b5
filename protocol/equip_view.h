/*
 * Fixes the wire order of the look message's fields, which the handler reads by tag.
 */
#pragma once
// The equipment look of a player (message 2537).
#include <cstdint>

#include "session/message_layout.h"

namespace equip_view {
struct ObjectId : wire::u32 {};
struct Items : wire::u32s<16> {};
// Three lists, each read with its own count, so one may be shorter than the others.
struct Looks : wire::rep<3, wire::u16s<3>> {};
struct LookItem : wire::u32 {};
struct Byte1 : wire::u8 {};
struct Byte2 : wire::u8 {};
}  // namespace equip_view

using EquipViewMsg = wire::Msg<2537, equip_view::ObjectId, equip_view::Items, equip_view::Looks,
                               equip_view::LookItem, equip_view::Byte1, equip_view::Byte2>;

int32_t OnEquipView(const RecordView<EquipViewMsg>& msg);
