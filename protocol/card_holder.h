#pragma once
// The card holder (7651 data, 7652 name, 7656 take answer, 7660 results)
// and the DEM messages: cost (7770, 7773), form change (7806) and the
// customisation window (7810).
#include <cstdint>

#include "session/message_layout.h"

namespace card_holder {
struct Result : wire::u32 {};
struct Slots : wire::bytes<100> {};
struct Name : wire::bytes<48> {};
struct ResultCodes : wire::u32s<100> {};
struct CardIds : wire::u16s<100> {};
struct UsedCost : wire::u16 {};
struct AddedCost : wire::u16 {};
struct NewCost : wire::u16 {};  // the released cells after the raise
struct SmallResult : wire::u8 {};
struct Ignored : wire::u8 {};
}  // namespace card_holder

using CardHolderListMsg = wire::Msg<7651, card_holder::Result, card_holder::Slots>;
using CardHolderOwnerMsg = wire::Msg<7652, card_holder::Name>;
using CardHolderTakeOutResultMsg = wire::Msg<7656, card_holder::Result>;
using CardHolderStoredMsg = wire::Msg<7660, card_holder::Result, card_holder::ResultCodes, card_holder::CardIds>;
using DemCostInfoMsg = wire::Msg<7770, card_holder::UsedCost, card_holder::AddedCost>;
using DemCostResultMsg =
    wire::Msg<7773, card_holder::SmallResult, card_holder::UsedCost, card_holder::AddedCost, card_holder::NewCost>;
using DemFormResultMsg = wire::Msg<7806, card_holder::SmallResult, card_holder::Ignored>;
using DemCustomOpenMsg = wire::Msg<7810>;

// The cost raise of the EP dialog (message 7772): sends, and when it went
// out marks the open cost window's raise as pending. The send's result.
int32_t RequestDemCostAddition(uint16_t amount);
// After a refused cost raise or engage the cost window may ask again: its
// pending raise ends and its raise button is disabled until the next frame.
void EndDemCostRequest();

int32_t OnCardHolderList(const RecordView<CardHolderListMsg>& msg);
int32_t OnCardHolderOwner(const RecordView<CardHolderOwnerMsg>& msg);
int32_t OnCardHolderTakeOut(const RecordView<CardHolderTakeOutResultMsg>& msg);
int32_t OnCardHolderStored(const RecordView<CardHolderStoredMsg>& msg);
int32_t OnDemCostInfo(const RecordView<DemCostInfoMsg>& msg);
int32_t OnDemCostResult(const RecordView<DemCostResultMsg>& msg);
int32_t OnDemFormResult(const RecordView<DemFormResultMsg>& msg);
int32_t OnDemCustomOpen(const RecordView<DemCustomOpenMsg>& msg);
