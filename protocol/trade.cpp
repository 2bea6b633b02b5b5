/*
 * Turns the server's trade records into calls on the one trade manager, which holds the request
 * box, the trade window and both offers. A request shows a box and marks the player busy; a start
 * opens the window; items, money and states then update it until a cancel closes everything.
 * Answers and the empty own offer go back to the server through a replaceable set of send
 * functions. Handlers return 0 on every path, including for input they ignore.
 */
#include "protocol/trade.h"

#include <array>
#include <string>

#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/my_player_entry.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "protocol/item_pick_up.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "windows/trade/trade_manager.h"
#include "windows/trade/trade_msg_box.h"

namespace {

constexpr size_t kWindowNameChars = 32;

// The buffer holds 64 UTF-16 units and the closing zero. The result ends at the first zero, so an
// empty field gives an empty name.
std::u16string TraderNameOf(wire::ByteSpan bytes) {
    char16_t wide[65] = {};
    Utf8ToWide(bytes.Text(), wide, 65);
    return wide;
}

// The own offer goes back to nothing, and the server hears so.
void ResetOwnOffer() { CTradeMng::Instance().ResetOwnOffer(GetTradeSends().emptyOffer); }

}  // namespace

TradeSends DefaultTradeSends() {
    TradeSends sends;
    sends.answer = [](int32_t answer) { return SendTradeAnswer(answer); };
    sends.emptyOffer = [] { return SendTradeItems(nullptr, 0, nullptr, 0, 0); };
    return sends;
}

// Hands out the one set by reference, so a caller can replace a function, and the change lasts
// until it is set back.
TradeSends& GetTradeSends() {
    static TradeSends sends = DefaultTradeSends();
    return sends;
}

namespace {

// The trade-request flag ends, and with it the own player's trade flag,
// which its trade request or a request box set (it holds the player still).
void EndTradeBusy() { CTradeMng::Instance().SetBusy(false); }

}  // namespace

// The busy flag ends whatever the result is. The byte is signed: 0xFD is -3 and logs
// GAME_SMSG_TRADE_REQERR3, while values outside -15 to -1 log nothing.
int32_t OnTradeRequestResult(const RecordView<TradeRequestResultMsg>& msg) {
    EndTradeBusy();
    const auto result = static_cast<int8_t>(msg.Get<trade::Result>());
    if (result <= -1 && result >= -15) LogSystemLine(LookupTextF("GAME_SMSG_TRADE_REQERR%d", -result));
    return 0;
}

int32_t OnTradeRequested(const RecordView<TradeRequestedMsg>& msg) {
    CTradeMng& trade = CTradeMng::Instance();
    const std::u16string name = TraderNameOf(msg.Get<trade::Name>());
    // A blocked name is refused with answer 0 at once, so no box appears and the player is not
    // left busy.
    if (IsBlockedName(name.c_str())) {
        EndTradeBusy();
        if (GetTradeSends().answer) GetTradeSends().answer(0);
        return 0;
    }
    trade.ShowRequestBox(
        FillTextArguments(LookupTextF("GAME_TRADE_REQ"), {TextArgument::Text(name.c_str())}, kTradeRequestTextChars));
    trade.SetBusy(true);
    return 0;
}

int32_t OnTradeStart(const RecordView<TradeStartMsg>& msg) {
    // Posted before the window check, so a repeated start raises the event again but leaves the
    // open window as it is.
    PostDeferredEvent(kEventTradeWindow, nullptr, 0);
    CTradeMng& trade = CTradeMng::Instance();
    if (trade.WindowOpen()) return 0;
    std::u16string partner = TraderNameOf(msg.Get<trade::Name>());
    if (partner.size() > kWindowNameChars) partner.resize(kWindowNameChars);
    trade.OpenWindow(partner, GetMyPlayerCreateValues().name, msg.Get<trade::First>() != 0);
    return 0;
}

int32_t OnTradeError(const RecordView<TradeErrorMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<trade::Result>());
    // -7 logs no line. The own offer is taken back below in any case, even for a result without a
    // text.
    if ((result <= -1 && result >= -6) || result == -8) LogSystemLine(LookupTextF("GAME_SMSG_TRADE_ERR%d", -result));
    ResetOwnOffer();
    return 0;
}

int32_t OnTradeStates(const RecordView<TradeStatesMsg>& msg) {
    CTradeMng& trade = CTradeMng::Instance();
    if (!trade.WindowOpen()) return 0;
    const wire::ByteSpan own = msg.Get<trade::OwnStates>();
    const wire::ByteSpan partner = msg.Get<trade::PartnerStates>();
    // Up to two bytes each; byte 0 is the one read.
    if (own.count < 1 || partner.count < 1) {
        WriteClientLogF(1, 0, "trade states: %d and %d bytes, an empty array; ignored", own.count, partner.count);
        return 0;
    }
    // A missing second byte becomes 0, so a single byte 1 gives the pair 1, 0.
    const auto pairOf = [](const wire::ByteSpan& b) { return std::array<uint8_t, 2>{b.data[0], b.count > 1 ? b.data[1] : uint8_t{0}}; };
    trade.SetStates(pairOf(own), pairOf(partner));
    return 0;
}

int32_t OnTradeCancelled(const RecordView<TradeCancelledMsg>&) {
    CTradeMng& trade = CTradeMng::Instance();
    EndTradeBusy();
    // The box first: closing the window resets the manager, which then no
    // longer knows the box.
    if (trade.RequestBoxShown()) trade.CloseRequestBox();
    if (trade.WindowOpen()) trade.CloseWindow();
    return 0;
}

int32_t OnTradeItem(const RecordView<TradeItemMsg>& msg) {
    ItemRecord record{};
    if (!ReadItemRecordField(msg.Get<trade::Item>(), TradeItemMsg::kId, &record)) return 0;
    // The item is stored under the shifted serial, so later lookups must use the shifted value
    // too.
    record.Serial += kTradeSerialOffset;
    CTradeMng::Instance().AddPartnerItem(record);
    return 0;
}

int32_t OnTradeMoney(const RecordView<TradeMoneyMsg>& msg) {
    CTradeMng::Instance().SetPartnerMoney(msg.Get<trade::Money>());
    return 0;
}

int32_t OnTradeReset(const RecordView<TradeResetMsg>&) {
    // Clears the partner's side alone; the own offer stays.
    CTradeMng::Instance().ResetPartnerItems();
    return 0;
}

int32_t OnTradeRefresh(const RecordView<TradeRefreshMsg>&) {
    CTradeMng::Instance().Refresh();
    return 0;
}
