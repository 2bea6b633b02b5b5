#pragma once
// The card minigame over the lobby: the handlers that drive the card game
// (states, seating, deal, names, turns, plays, ranks, trades, the countdown)
// and the card window's OK and CANCEL by game state.
#include <cstdint>

#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

// OK and CANCEL of the card window: the send result, 0 when nothing went out.
int32_t MillionaireOkButton();
int32_t MillionaireCancelButton();
// Installs the two buttons into the card window (at start-up).
void InstallMillionaireButtons();

int32_t OnMiniGameTimeCount(const RecordView<LobbyMiniGameTimeCountMsg>& msg);   // 234
int32_t OnMiniGamePlayerName(const RecordView<LobbyMiniGameSeatMsg>& msg);       // 413
int32_t OnMiniGameState(const RecordView<LobbyMiniGamePhaseMsg>& msg);           // 415
int32_t OnMiniGameSeating(const RecordView<LobbyMiniGamePlayerCountMsg>& msg);   // 416
int32_t OnMiniGamePlayerInfo(const RecordView<LobbyMiniGameSeatPlayerMsg>& msg); // 417
int32_t OnMiniGamePlayerRank(const RecordView<LobbyMiniGameSeatResultMsg>& msg); // 418
int32_t OnMiniGameTradeTurn(const RecordView<LobbyMiniGameTradeTurnMsg>& msg);   // 425
int32_t OnMiniGameTradeResult(const RecordView<LobbyMiniGameTradeResultMsg>& msg);  // 427
int32_t OnMiniGameOwnHand(const RecordView<LobbyMiniGameHandMsg>& msg);          // 428
int32_t OnMiniGamePlayResult(const RecordView<LobbyMiniGamePlayResultMsg>& msg); // 431
int32_t OnMiniGameTurnStart(const RecordView<LobbyMiniGameTurnMsg>& msg);        // 433
