/*
 * Connects the lobby's card game to the server in both directions. Button presses are turned into
 * ready, trade, play or leave messages according to the state of the one shared CMillionaireGame,
 * and received messages change that same object. After a change the handlers refresh the table
 * window, so the display follows the game state and is not set directly. State 2 sets up a new
 * table and has to be handled before the state reaches the game; state 8 closes the table and
 * never reaches it.
 */
#include "protocol/lobby_card_game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "protocol/lobby_rooms.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/minigame/minigame_vyrin_wnd.h"
#include "services/log/log_lines.h"
#include "session/lobby_room_send.h"
#include "session/server_link.h"
#include "windows/minigame/millionaire_game.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/shop/shop_windows.h"
#include "windows/social/room_windows.h"

namespace lobby_card_game {
namespace {

constexpr size_t kCardGameNameBytes = 32;
// The limit handed to ReceivedText is one higher than this.
constexpr size_t kCardGameNameChars = 19;

CMillionaireGame& Game() { return CMillionaireGame::GetInstance(); }

// An error of the card game: the chat log, and the minigame chat room when open.
void LogCardGameError(const char* key) {
    // The game's result handlers return a null key when there is nothing to report, so their
    // return value can be passed in directly.
    if (key == nullptr) return;
    const std::u16string text = LookupTextF("%s", key);
    AddLogMessage(0, text.c_str());
    CMiniGameChatroomWnd& room = CMiniGameChatroomWnd::GetInstance();
    if (room.IsOpen()) room.AddLine(u"", text);
}

// Cards travel as unsigned bytes but the game works with signed ones: 0xFF becomes -1.
std::vector<int8_t> SignedBytes(wire::ByteSpan span) {
    std::vector<int8_t> out;
    for (int32_t i = 0; i < span.count; ++i) out.push_back(static_cast<int8_t>(span.data[i]));
    return out;
}

// A seat's name: UTF-8 of at most 32 bytes, shown with up to 19 characters.
std::u16string CardGameName(wire::ByteSpan name) {
    // A negative count is taken as 0; cast straight to size_t it would become an enormous length.
    std::string utf8(name.Text(), static_cast<size_t>(std::max(name.count, 0)));
    // Ends at the first zero byte or after 32 bytes, whichever comes first. Without a zero byte,
    // find returns the largest size_t, so the minimum picks 32.
    utf8 = utf8.substr(0, std::min(utf8.find('\0'), kCardGameNameBytes));
    return ReceivedText(utf8.c_str(), kCardGameNameChars + 1);
}

// The selected own cards as the arrays a play or trade sends.
struct SelectedCards {
    int8_t ranks[4] = {};
    int8_t suits[4] = {};
    int32_t count = 0;
    explicit SelectedCards(const TableCardSet& set) {
        for (const CardTriple& t : set.entries) {
            // Unused entries are skipped and the rest move up: with entries 0 and 2 used, the
            // cards land at 0 and 1 and count is 2.
            if (!t.used) continue;
            ranks[count] = t.rank;
            suits[count] = t.suit;
            ++count;
        }
    }
};

}  // namespace
}  // namespace lobby_card_game

using namespace lobby_card_game;

// What OK means depends on the state: ready in 2 and 7, trade in 4, play in 5, nothing elsewhere.
// The result is that of the send, or 0 when nothing was sent.
int32_t MillionaireOkButton() {
    CMillionaireGame& game = Game();
    switch (game.state) {
        case 2: {
            const int32_t sent = SendMinigameReady();
            // Hides the button so that the same table is not confirmed twice; state 7 leaves it as
            // it is.
            game.SetButtonFlag(CMillionaireGame::kOkShown, false);
            return sent;
        }
        case 7:
            return SendMinigameReady();
        case 4: {
            const auto set = game.CollectSelection();
            // A trade takes at most two cards. With three selected, or no valid set, the selection
            // is reset and nothing is sent.
            if (!set || set->Count() > 2) {
                game.ResetSelection();
                return 0;
            }
            game.selection = *set;
            const SelectedCards cards(*set);
            return SendMinigameTrade(cards.ranks, cards.suits, cards.count);
        }
        case 5: {
            const auto set = game.CollectSelection();
            if (!set) {
                game.ResetSelection();
                return 0;
            }
            // Kept in the game before sending, so the chosen cards are known when the server's
            // answer arrives.
            game.selection = *set;
            const SelectedCards cards(*set);
            return SendMinigamePlay(0, cards.ranks, cards.suits, cards.count);
        }
        default:
            return 0;
    }
}

int32_t MillionaireCancelButton() {
    CMillionaireGame& game = Game();
    switch (game.state) {
        case 5:
            // A first argument of 1 passes the turn and needs no cards; a play with cards sends 0.
            return SendMinigamePlay(1, nullptr, nullptr, 0);
        case 4:
            // Cancelling a trade is local: the selection is dropped and both buttons are hidden,
            // with no message to the server.
            game.ResetSelection();
            game.SetButtonFlag(CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown, false);
            return 0;
        case 7: {
            const int32_t sent = SendMinigameLeave();
            CloseMinigameWindows();
            return sent;
        }
        default:
            return 0;
    }
}

// Hands the window code plain function pointers for OK, cancel and leave. Leave is the send
// function itself, so it closes no windows, unlike cancel in state 7.
void InstallMillionaireButtons() {
    SetMillionaireButtonHandlers({&MillionaireOkButton, &MillionaireCancelButton, &SendMinigameLeave});
}

int32_t OnMiniGameTimeCount(const RecordView<LobbyMiniGameTimeCountMsg>& msg) {
    const auto seconds = static_cast<int32_t>(msg.Get<0>());
    // The cast makes values from 0x80000000 up negative, so they close the countdown just as 0
    // does.
    if (seconds <= 0) {
        CloseTimeCountWnd();
        return 0;
    }
    OpenTimeCountWnd();
    SetTimeCountText(seconds);
    return 0;
}

int32_t OnMiniGamePlayerName(const RecordView<LobbyMiniGameSeatMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    // One message can yield several error keys; each is logged on its own.
    for (const char* key : Game().OnPlayerName(result, msg.Get<Seat16>(), CardGameName(msg.Get<PlayerName>()))) {
        LogCardGameError(key);
    }
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGameState(const RecordView<LobbyMiniGamePhaseMsg>& msg) {
    const auto state = static_cast<int32_t>(msg.Get<0>());
    CMiniGameChatroomWnd& room = CMiniGameChatroomWnd::GetInstance();
    if (state == 2) {
        room.ShowStartButton(false);
        OpenMillionaireWnd();  // a new table resets the game
        // Set after the window is opened, because opening resets the game and would lose the
        // rules.
        Game().roomRuleFlags = GetMiniGameSetting().setting3;
        OpenMiniGameVyrinWnd();
        OpenMiniGameRuleChkWnd(MinigameSelectedRoomId());
        CloseShopBuyWnd();  // a purchase left open would sit under the table
    }
    // Returns before the game sees the state. The windows are closed only if the table is open,
    // and the start button comes back just for the room's owner.
    if (state == 8) {
        if (IsMillionaireWndOpen()) CloseMinigameWindows();
        if (MiniGameRoomInfo().ownerFlag != 0) room.ShowStartButton(true);
        return 0;
    }
    Game().OnGameState(state);
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGameSeating(const RecordView<LobbyMiniGamePlayerCountMsg>& msg) {
    Game().OnSeating(static_cast<int32_t>(msg.Get<0>()), msg.Get<1>());
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGamePlayerInfo(const RecordView<LobbyMiniGameSeatPlayerMsg>& msg) {
    Game().OnPlayerInfo(static_cast<int32_t>(msg.Get<0>()), msg.Get<Seat16>(), CardGameName(msg.Get<PlayerName>()),
                        msg.Get<3>(), msg.Get<4>());
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGamePlayerRank(const RecordView<LobbyMiniGameSeatResultMsg>& msg) {
    Game().OnPlayerRank(static_cast<int32_t>(msg.Get<0>()), msg.Get<Seat16>(), msg.Get<2>());
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGameTradeTurn(const RecordView<LobbyMiniGameTradeTurnMsg>& msg) {
    Game().OnTradeTurn(msg.Get<0>(), msg.Get<1>());
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGameTradeResult(const RecordView<LobbyMiniGameTradeResultMsg>& msg) {
    LogCardGameError(Game().OnTradeResult(static_cast<int32_t>(msg.Get<field::Result>())));
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGameOwnHand(const RecordView<LobbyMiniGameHandMsg>& msg) {
    const std::vector<int8_t> ranks = SignedBytes(msg.Get<0>());
    const std::vector<int8_t> suits = SignedBytes(msg.Get<1>());
    // Only the cards both arrays describe.
    const auto count = static_cast<int32_t>(std::min(ranks.size(), suits.size()));
    // With three ranks and two suits, two cards are dealt. The pointers refer to local lists that
    // end with this handler.
    Game().OnOwnHandDealt(ranks.data(), suits.data(), count);
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGamePlayResult(const RecordView<LobbyMiniGamePlayResultMsg>& msg) {
    // The game applies the play and returns the error key, if any; the window is refreshed in
    // either case.
    LogCardGameError(Game().OnPlayResult(static_cast<int32_t>(msg.Get<0>()), msg.Get<Seat16>(), msg.Get<2>(),
                                         msg.Get<3>(), SignedBytes(msg.Get<4>()), SignedBytes(msg.Get<5>())));
    RefreshMillionaireWnd();
    return 0;
}

int32_t OnMiniGameTurnStart(const RecordView<LobbyMiniGameTurnMsg>& msg) {
    Game().OnTurnStart(msg.Get<Seat16>(), msg.Get<1>(), msg.Get<2>());
    RefreshMillionaireWnd();
    return 0;
}
