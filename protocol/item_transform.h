/*
 * Declares four messages of one 32-bit field each, with a handler for each that returns 0.
 */
#pragma once
// Item exchange (1550 open, 1552 result) and item transformation answers
// (7871 transform, 7873 release).
#include <cstdint>

#include "session/message_layout.h"

namespace item_transform {
struct Kind : wire::u32 {};
struct Value : wire::u32 {};
// Unsigned on the wire, but the handlers read it as signed: 0xFFFFFFF2 is -14, an event refusal.
struct Result : wire::u32 {};
}  // namespace item_transform

using ItemExchangeOpenMsg = wire::Msg<1550, item_transform::Kind>;
using ItemExchangeResultMsg = wire::Msg<1552, item_transform::Value>;
using ItemTransformResultMsg = wire::Msg<7871, item_transform::Result>;
using ItemTransformReleaseResultMsg = wire::Msg<7873, item_transform::Result>;

int32_t OnItemExchangeOpen(const RecordView<ItemExchangeOpenMsg>& msg);
// Redraws the exchange window if it is open and does nothing otherwise.
int32_t OnItemExchangeResult(const RecordView<ItemExchangeResultMsg>& msg);
int32_t OnItemTransformResult(const RecordView<ItemTransformResultMsg>& msg);
int32_t OnItemTransformReleaseResult(const RecordView<ItemTransformReleaseResultMsg>& msg);
