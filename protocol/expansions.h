/*
 * Pairs each expansion and booth message number with its field layout and the handler for it. The
 * handlers fetch fields by position with Get<n>, so inserting or moving a field in an alias shifts
 * the indexes used in its handler, often without a compile error.
 */
#pragma once
// The castle furniture's expansions and booths: the expansion shop (8340,
// 8343), fitting expansions (8361, 8362, 8365, 8367) and the booth shops
// (8371, stock 8380, sell terms 8382, closed 8385).
#include <cstdint>

#include "session/message_layout.h"

using GetExpansionListMsg = wire::Msg<8340, wire::bytes<255>>;
using GetExpansionBuyResultMsg = wire::Msg<8343, wire::u8>;
using SetExpansionOpenResultMsg = wire::Msg<8361, wire::u32>;
using SetExpansionListMsg = wire::Msg<8362, wire::u16s<255>>;
using SetExpansionDetailMsg = wire::Msg<8365, wire::u32, wire::u16, wire::u16s<10>, wire::bytes<10>>;
using SetExpansionResultMsg = wire::Msg<8367, wire::u32, wire::u32, wire::u16, wire::u32, wire::u32>;
using BoothOpenResultMsg = wire::Msg<8371, wire::u32>;
using BoothStockMsg = wire::Msg<8380, wire::u32, wire::u32s<10>, wire::bytes<10>, wire::u32, wire::u64, wire::u64,
                                wire::u8, wire::u32, wire::u8>;
using BoothSellListMsg = wire::Msg<8382, wire::rep<3, wire::u32>, wire::u64>;
using BoothClosedMsg = wire::Msg<8385, wire::u32, wire::u8>;

int32_t OnGetExpansionList(const RecordView<GetExpansionListMsg>& msg);
int32_t OnGetExpansionBuyResult(const RecordView<GetExpansionBuyResultMsg>& msg);
int32_t OnSetExpansionOpenResult(const RecordView<SetExpansionOpenResultMsg>& msg);
// The id list may be empty, which is answered with a message box instead of the window.
int32_t OnSetExpansionList(const RecordView<SetExpansionListMsg>& msg);
// Values and levels are parallel lists of at most 10 entries, so their limits belong together.
int32_t OnSetExpansionDetail(const RecordView<SetExpansionDetailMsg>& msg);
int32_t OnSetExpansionResult(const RecordView<SetExpansionResultMsg>& msg);
int32_t OnBoothOpenResult(const RecordView<BoothOpenResultMsg>& msg);
int32_t OnBoothStock(const RecordView<BoothStockMsg>& msg);
// The three leading words are one repeated field, which makes the 64-bit bank field 1 and not
// field 3.
int32_t OnBoothSellList(const RecordView<BoothSellListMsg>& msg);
int32_t OnBoothClosed(const RecordView<BoothClosedMsg>& msg);
