#include "protocol/lobby_card_game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "protocol/lobby_rooms.h"
#include "session/lobby_session.h"
#include "core/text/text_arguments.h"
#include "session/server_link.h"
#include "windows/minigame/card_game_state.h"
#include "windows/minigame/minigame_windows.h"
#include "windows/social/room_windows.h"

namespace {

constexpr int32_t kMaxPlay = 2;
constexpr int32_t kMaxExchange = 4;
constexpr uint32_t kCardWindowChoiceFlag = 0x40;
constexpr uint32_t kCardWindowPlayFlag = 0x80;
constexpr size_t kLobbyCardGameNameChars = 20;

CardGameState& Game() { return CardGameState::GetInstance(); }

// The cards' first and second bytes as the two parallel fields.
struct CardFields {
    uint8_t first[kMaxExchange] = {};
    uint8_t second[kMaxExchange] = {};
    int32_t count = 0;
    CardFields(const Card* cards, int32_t n) : count(n) {
        for (int32_t i = 0; i < n && i < kMaxExchange; ++i) {
            first[i] = cards[i].first;
            second[i] = cards[i].second;
        }
    }
    wire::ByteSpan First() const { return {first, count}; }
    wire::ByteSpan Second() const { return {second, count}; }
};

void MiniGameLog(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    AddLogMessage(0, text.c_str());
    CMiniGameChatroomWnd& wnd = CMiniGameChatroomWnd::GetInstance();
    if (wnd.IsOpen()) wnd.AddLine(u"", text);
}

std::vector<Card> Cards(wire::ByteSpan first, wire::ByteSpan second) {
    std::vector<Card> cards;
    for (int32_t i = 0; i < first.count && i < second.count; ++i) cards.push_back({first.data[i], second.data[i]});
    return cards;
}

}  // namespace

int32_t SendMiniGameReady() { return SendLobbyMsg<LobbyMiniGameReadyMsg>(); }

int32_t SendMiniGamePlay(const Card* cards, int32_t count) {
    if (count < 0 || count > kMaxPlay) return -2;
    const CardFields f(cards, count);
    return SendLobbyMsg<LobbyMiniGamePlayMsg>(f.First(), f.Second());
}

int32_t SendMiniGameExchange(uint8_t mode, const Card* cards, int32_t count) {
    if (count < 0 || count > kMaxExchange) return -2;
    const CardFields f(cards, count);
    return SendLobbyMsg<LobbyMiniGameExchangeMsg>(mode, f.First(), f.Second());
}

int32_t CardGameMainButton() {
    CardGameState& game = Game();
    const std::vector<Card>& sel = game.Selection();
    switch (game.Phase()) {
        case 2:
            GetCardGameWindows().gameFlags &= ~kCardWindowChoiceFlag;
            return SendMiniGameReady();
        case 7:
            return SendMiniGameReady();
        case 4:
            if (static_cast<int32_t>(sel.size()) > kMaxPlay) {
                game.ResetSelection();
                return 0;
            }
            return SendMiniGamePlay(sel.data(), static_cast<int32_t>(sel.size()));
        case 5: {
            // Up to four of the selected cards go; the selection is then cancelled here.
            const int32_t sent =
                SendMiniGameExchange(0, sel.data(), std::min(static_cast<int32_t>(sel.size()), kMaxExchange));
            game.ResetSelection();
            return sent;
        }
        default:
            return 0;
    }
}

int32_t CardGameSecondButton() {
    switch (Game().Phase()) {
        case 4:
            Game().ResetSelection();
            GetCardGameWindows().gameFlags &= ~(kCardWindowChoiceFlag | kCardWindowPlayFlag);
            return 0;
        case 5:
            return SendMiniGameExchange(1, nullptr, 0);
        case 7: {
            const int32_t sent = SendMiniGameChatroomLeave();
            CloseMiniGameWindows();
            return sent;
        }
        default:
            return 0;
    }
}

int32_t OnMiniGameTimeCount(const RecordView<LobbyMiniGameTimeCountMsg>& msg) {
    const auto seconds = static_cast<int32_t>(msg.Get<0>());
    if (seconds <= 0) {
        CloseTimeCountWindow();
        return 0;
    }
    OpenTimeCountWindow();
    SetTimeCountText(FillTextArguments(LookupTextF("GAME_MINIGAMEWND_TIMECOUNT"), {TextArgument::Number(seconds)}));
    return 0;
}

int32_t OnMiniGameSeat(const RecordView<LobbyMiniGameSeatMsg>& msg) {
    switch (static_cast<int32_t>(msg.Get<field::Result>())) {
        case 0:
            Game().SetSeatName(static_cast<int16_t>(msg.Get<Seat16>()), ReceivedText(msg.Get<PlayerName>().Text(), kLobbyCardGameNameChars));
            break;
        case -2: MiniGameLog("GAME_MINIGAME_ERRLOG_2"); break;
        case -20: MiniGameLog("GAME_MINIGAME_ERRLOG_20"); break;
        case -22: MiniGameLog("GAME_MINIGAME_ERRLOG_22"); break;
        case -24:
            MiniGameLog("GAME_MINIGAME_ERRLOG_2");
            MiniGameLog("GAME_MINIGAME_ERRLOG_24");
            break;
        default: break;
    }
    return 0;
}

int32_t OnMiniGamePhase(const RecordView<LobbyMiniGamePhaseMsg>& msg) {
    Game().SetPhase(static_cast<int16_t>(msg.Get<0>()));
    return 0;
}

int32_t OnMiniGamePlayerCount(const RecordView<LobbyMiniGamePlayerCountMsg>& msg) {
    Game().SetPlayerCount(static_cast<int16_t>(msg.Get<0>()), msg.Get<1>());
    return 0;
}

int32_t OnMiniGameSeatPlayer(const RecordView<LobbyMiniGameSeatPlayerMsg>& msg) {
    Game().SetSeatPlayer(static_cast<int16_t>(msg.Get<0>()), static_cast<int16_t>(msg.Get<Seat16>()),
                         ReceivedText(msg.Get<PlayerName>().Text(), kLobbyCardGameNameChars), msg.Get<3>(), msg.Get<4>());
    return 0;
}

int32_t OnMiniGameSeatResult(const RecordView<LobbyMiniGameSeatResultMsg>& msg) {
    Game().SetSeatResult(msg.Get<0>(), static_cast<int16_t>(msg.Get<Seat16>()), msg.Get<2>(), msg.Get<3>());
    return 0;
}

int32_t OnMiniGameExchangeResult(const RecordView<LobbyMiniGameExchangeResultMsg>& msg) {
    Game().OnExchangeResult(msg.Get<0>(), msg.Get<1>());
    return 0;
}

int32_t OnMiniGamePlayResult(const RecordView<LobbyMiniGamePlayResultMsg>& msg) {
    Game().OnPlayResult(static_cast<int32_t>(msg.Get<field::Result>()));
    return 0;
}

int32_t OnMiniGameHand(const RecordView<LobbyMiniGameHandMsg>& msg) {
    const wire::ByteSpan first = msg.Get<0>();
    const wire::ByteSpan second = msg.Get<1>();
    // A second field shorter than the first gives only the cards both hold.
    Game().SetHand(first.data, first.count < second.count ? first.count : second.count, second.data);
    return 0;
}

int32_t OnMiniGamePlay(const RecordView<LobbyMiniGamePlayedMsg>& msg) {
    Game().OnPlay(msg.Get<0>(), static_cast<int16_t>(msg.Get<Seat16>()), msg.Get<2>(), msg.Get<3>(),
                  Cards(msg.Get<4>(), msg.Get<5>()));
    return 0;
}

int32_t OnMiniGameTurn(const RecordView<LobbyMiniGameTurnMsg>& msg) {
    Game().SetTurn(static_cast<int16_t>(msg.Get<Seat16>()), msg.Get<1>(), msg.Get<2>());
    return 0;
}
