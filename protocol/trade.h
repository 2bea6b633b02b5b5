#pragma once
// The player-to-player trade: request answers, the partner's offer, the two
// sides' states, errors and the end of a trade.
#include <cstdint>
#include <functional>

#include "session/message_layout.h"

namespace trade {
struct Result : wire::u8 {};
struct Name : wire::bytes<64> {};
struct First : wire::u32 {};
struct OwnStates : wire::bytes<2> {};
struct PartnerStates : wire::bytes<2> {};
struct Item : wire::bytes<512> {};
struct Money : wire::u64 {};
}  // namespace trade

using TradeRequestResultMsg = wire::Msg<2571, trade::Result>;
using TradeRequestedMsg = wire::Msg<2572, trade::Name>;
using TradeStartMsg = wire::Msg<2575, trade::Name, trade::First>;
using TradeErrorMsg = wire::Msg<2583, trade::Result>;
using TradeStatesMsg = wire::Msg<2585, trade::OwnStates, trade::PartnerStates>;
using TradeCancelledMsg = wire::Msg<2588>;
using TradeItemMsg = wire::Msg<2590, trade::Item>;
using TradeMoneyMsg = wire::Msg<2591, trade::Money>;
using TradeResetMsg = wire::Msg<2592>;
using TradeRefreshMsg = wire::Msg<2593>;

int32_t OnTradeRequestResult(const RecordView<TradeRequestResultMsg>& msg);
int32_t OnTradeRequested(const RecordView<TradeRequestedMsg>& msg);
int32_t OnTradeStart(const RecordView<TradeStartMsg>& msg);
int32_t OnTradeError(const RecordView<TradeErrorMsg>& msg);
int32_t OnTradeStates(const RecordView<TradeStatesMsg>& msg);
int32_t OnTradeCancelled(const RecordView<TradeCancelledMsg>& msg);
int32_t OnTradeItem(const RecordView<TradeItemMsg>& msg);
int32_t OnTradeMoney(const RecordView<TradeMoneyMsg>& msg);
int32_t OnTradeReset(const RecordView<TradeResetMsg>& msg);
int32_t OnTradeRefresh(const RecordView<TradeRefreshMsg>& msg);

// The trade messages the handlers send; tests replace them.
struct TradeSends {
    std::function<int32_t(int32_t answer)> answer;  // 2573
    std::function<int32_t()> emptyOffer;            // 2587 with no items and no money
};
TradeSends& GetTradeSends();
TradeSends DefaultTradeSends();

// Deferred event 22 shows the trade window opened by message 2575.
constexpr int32_t kEventTradeWindow = 22;
