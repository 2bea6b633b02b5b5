/*
 * Describes ten war messages by number and field tags, with one handler for each. Handlers read
 * fields by tag, except in 7122, whose plain types repeat and are read by position. Kind, Flag and
 * OrderId each serve two messages, and Kind and Flag are used differently in each.
 */
#pragma once
// The offense and defense war: results (7110), the capture reception (7111,
// 7113), the player's war orders (7114 one, 7115 the list), the monster
// recapture gauges on the world map (7116), the war timer (7117) and the war orders (7120 list, 7121
// one, 7122 target counts).
#include <cstdint>

#include "session/message_layout.h"

namespace war_order {
// In 7110 it is 1 for defense, 2 for recover and 3 for offense; in 7121 it is the order's state,
// read as signed.
struct Kind : wire::u8 {};
struct Value1 : wire::u8 {};
struct Values : wire::rep<3, wire::u32> {};
struct Reception : wire::u8 {};
struct Result : wire::u8 {};
struct OrderId : wire::u32 {};
// In 7114 it is stored with the order; in 7115 a 0 makes the handler choose the default order.
struct Flag : wire::u8 {};
struct OrderIds : wire::u32s<4> {};
// One byte for each order id at the same position, as in FlagBytes.
struct NameBytes : wire::bytes<4> {};
struct FlagBytes : wire::bytes<4> {};
struct MarkerMapIds : wire::u32s<6> {};
struct MarkerPercents : wire::bytes<6> {};
struct Seconds : wire::u32 {};
// Read as signed; above zero the order is added with its targets.
struct OrderStates : wire::bytes<40> {};
struct OrderListIds : wire::u32s<40> {};
// Three lists, one for each target, indexed by order. TargetValues has the same shape.
struct TargetStates : wire::rep<3, wire::bytes<40>> {};
struct TargetValues : wire::rep<3, wire::u32s<40>> {};
// The states of the order's three targets.
struct Bytes : wire::rep<3, wire::u8> {};
struct MapId : wire::u32 {};
}  // namespace war_order

using WarResultMsg = wire::Msg<7110, war_order::Kind, war_order::Value1, war_order::Values, war_order::Reception>;
using CaptureReceptionOpenMsg = wire::Msg<7111>;
using CaptureReceptionResultMsg = wire::Msg<7113, war_order::Result>;
using WarOrderSingleMsg = wire::Msg<7114, war_order::OrderId, war_order::Flag>;
using WarOrderListMsg =
    wire::Msg<7115, war_order::Flag, war_order::OrderIds, war_order::NameBytes, war_order::FlagBytes>;
using WarMapMarkersMsg = wire::Msg<7116, war_order::MarkerMapIds, war_order::MarkerPercents>;
using WarTimerMsg = wire::Msg<7117, war_order::Seconds>;
using WarOrdersMsg = wire::Msg<7120, war_order::OrderStates, war_order::OrderListIds, war_order::TargetStates,
                               war_order::TargetValues>;
using WarOrderUpdateMsg = wire::Msg<7121, war_order::Kind, war_order::OrderId, war_order::Bytes, war_order::MapId>;
// Five groups of order id, count and target index.
using WarOrderTargetCountsMsg = wire::Msg<7122, wire::u32, wire::u16, wire::u8, wire::u32, wire::u16, wire::u8, wire::u32,
                                   wire::u16, wire::u8, wire::u32, wire::u16, wire::u8, wire::u32, wire::u16, wire::u8>;

// These handlers return 0 in every case, also when lists do not match in length.
int32_t OnWarResult(const RecordView<WarResultMsg>& msg);
int32_t OnCaptureReceptionOpen(const RecordView<CaptureReceptionOpenMsg>& msg);
int32_t OnCaptureReceptionResult(const RecordView<CaptureReceptionResultMsg>& msg);
int32_t OnWarOrderSingle(const RecordView<WarOrderSingleMsg>& msg);
int32_t OnWarOrderList(const RecordView<WarOrderListMsg>& msg);
int32_t OnWarMapMarkers(const RecordView<WarMapMarkersMsg>& msg);
int32_t OnWarTimer(const RecordView<WarTimerMsg>& msg);
int32_t OnWarOrders(const RecordView<WarOrdersMsg>& msg);
int32_t OnWarOrderUpdate(const RecordView<WarOrderUpdateMsg>& msg);
int32_t OnWarOrderTargetCounts(const RecordView<WarOrderTargetCountsMsg>& msg);
