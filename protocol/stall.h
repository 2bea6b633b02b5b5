/*
 * Names each stall message's number and field list and declares one handler for it, which receives
 * a typed view of the record. The fields are empty tag types, so a handler picks a value by its
 * tag and not by an offset. Several records share tags: Result answers five different requests,
 * and Serial links an item's sale, count change and removal. A tag's width therefore cannot change
 * for one message alone.
 */
#pragma once
// Stalls: the seller's set-up and sales, the stall comments over sellers,
// and the buyer's browsing of a stall's items.
#include <cstdint>

#include "session/message_layout.h"

namespace stall {
struct Result : wire::u32 {};
struct CharaId : wire::u32 {};
struct Kind : wire::u8 {};
// Carried by both the comment record (6402) and the set-up record (6411), so the 512-byte bound
// holds for both.
struct Comment : wire::bytes<512> {};
struct Serial : wire::u32 {};
struct Count : wire::u16 {};
struct Price : wire::u64 {};
struct VendorId : wire::u32 {};
struct Item : wire::bytes<512> {};
}  // namespace stall

using StallBrowseResultMsg = wire::Msg<6401, stall::Result>;
using StallCommentMsg = wire::Msg<6402, stall::CharaId, stall::Kind, stall::Comment>;
using StallClosedMsg = wire::Msg<6403, stall::CharaId>;
using StallSetupOpenMsg = wire::Msg<6411, stall::Result, stall::Comment>;
using StallOpenResultMsg = wire::Msg<6414, stall::Result>;
using StallItemSoldMsg = wire::Msg<6415, stall::Serial, stall::Count, stall::Price>;
using StallBrowseOpenMsg = wire::Msg<6420, stall::VendorId>;
using StallCloseResultMsg = wire::Msg<6422, stall::Result>;
using StallItemMsg = wire::Msg<6424, stall::Item>;
using StallItemsEndMsg = wire::Msg<6425>;
using StallBuyResultMsg = wire::Msg<6427, stall::Result>;
using StallItemCountMsg = wire::Msg<6428, stall::Serial, stall::Count>;
using StallItemRemovedMsg = wire::Msg<6429, stall::Serial>;

int32_t OnStallBrowseResult(const RecordView<StallBrowseResultMsg>& msg);
int32_t OnStallComment(const RecordView<StallCommentMsg>& msg);
int32_t OnStallClosed(const RecordView<StallClosedMsg>& msg);
int32_t OnStallSetupOpen(const RecordView<StallSetupOpenMsg>& msg);
int32_t OnStallOpenResult(const RecordView<StallOpenResultMsg>& msg);
int32_t OnStallItemSold(const RecordView<StallItemSoldMsg>& msg);
int32_t OnStallBrowseOpen(const RecordView<StallBrowseOpenMsg>& msg);
int32_t OnStallCloseResult(const RecordView<StallCloseResultMsg>& msg);
int32_t OnStallItem(const RecordView<StallItemMsg>& msg);
// The record has no fields; its arrival is the whole message.
int32_t OnStallItemsEnd(const RecordView<StallItemsEndMsg>& msg);
int32_t OnStallBuyResult(const RecordView<StallBuyResultMsg>& msg);
int32_t OnStallItemCount(const RecordView<StallItemCountMsg>& msg);
int32_t OnStallItemRemoved(const RecordView<StallItemRemovedMsg>& msg);
