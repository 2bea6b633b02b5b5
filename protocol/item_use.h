/*
 * Lays out the answer to an item use and the three kinds of hit message that can follow. The hit
 * messages list the same tags for item, results, user, targets and value lists, which lets one
 * template read them all; 2502 differs by two extra bytes between the targets and the lists.
 * Renaming or splitting a shared tag therefore touches each hit message.
 */
#pragma once
// Item use: the server's answer to a use request, and the hits of a used
// item on its targets.
#include <cstdint>

#include "session/message_layout.h"

namespace item_use {
struct ItemId : wire::u32 {};
// Tested for its sign after a cast to int16_t: zero or more is a use that starts, below zero a
// refusal.
struct Result : wire::u16 {};  // signed
struct UserId : wire::u32 {};
struct ValueA : wire::u32 {};
struct ValueB : wire::u32 {};
struct ByteC : wire::u8 {};
struct ByteD : wire::u8 {};
struct ValueE : wire::u16 {};
struct ByteF : wire::u8 {};
struct Results : wire::bytes<16> {};
struct Targets : wire::u32s<16> {};
struct Byte1 : wire::u8 {};
struct Byte2 : wire::u8 {};
// Three lists under one tag, picked by index 0 to 2, each with a received count of its own.
struct Lists : wire::rep<3, wire::u64s<16>> {};
struct ListD : wire::u32s<16> {};
}  // namespace item_use

using ItemUseResultMsg =
    wire::Msg<2501, item_use::ItemId, item_use::Result, item_use::UserId, item_use::ValueA, item_use::ValueB,
              item_use::ByteC, item_use::ByteD, item_use::ValueE, item_use::ByteF>;
using ItemUseHitMsg = wire::Msg<2502, item_use::ItemId, item_use::Results, item_use::UserId, item_use::Targets,
                                item_use::Byte1, item_use::Byte2, item_use::Lists, item_use::ListD>;
using ItemUseHit2Msg = wire::Msg<2503, item_use::ItemId, item_use::Results, item_use::UserId, item_use::Targets,
                                 item_use::Lists, item_use::ListD>;
using ItemUseHit3Msg = wire::Msg<2504, item_use::ItemId, item_use::Results, item_use::UserId, item_use::Targets,
                                 item_use::Lists, item_use::ListD>;

int32_t OnItemUseResult(const RecordView<ItemUseResultMsg>& msg);
int32_t OnItemUseHit(const RecordView<ItemUseHitMsg>& msg);
int32_t OnItemUseHit2(const RecordView<ItemUseHit2Msg>& msg);
int32_t OnItemUseHit3(const RecordView<ItemUseHit3Msg>& msg);
