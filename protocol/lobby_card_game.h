#pragma once
// The card minigame's messages: the ready, play and exchange senders, the
// card-game window's two buttons by phase, and the handlers that feed the
// card-game state.
#include <cstdint>

#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

struct Card;

int32_t SendMiniGameReady();
// 426: at most two cards (-2 and nothing sent for more).
int32_t SendMiniGamePlay(const Card* cards, int32_t count);
// 430: mode 0 with up to four cards, mode 1 with none (-2 for more than four).
int32_t SendMiniGameExchange(uint8_t mode, const Card* cards, int32_t count);

// The card-game window's buttons in the current phase; the send result, 0
// when nothing was sent. Phase 4 with more than two selected cards resets
// the selection and sends nothing.
int32_t CardGameMainButton();
int32_t CardGameSecondButton();

int32_t OnMiniGameTimeCount(const RecordView<LobbyMiniGameTimeCountMsg>& msg);            // 234
int32_t OnMiniGameSeat(const RecordView<LobbyMiniGameSeatMsg>& msg);                      // 413
int32_t OnMiniGamePhase(const RecordView<LobbyMiniGamePhaseMsg>& msg);                    // 415
int32_t OnMiniGamePlayerCount(const RecordView<LobbyMiniGamePlayerCountMsg>& msg);        // 416
int32_t OnMiniGameSeatPlayer(const RecordView<LobbyMiniGameSeatPlayerMsg>& msg);          // 417
int32_t OnMiniGameSeatResult(const RecordView<LobbyMiniGameSeatResultMsg>& msg);          // 418
int32_t OnMiniGameExchangeResult(const RecordView<LobbyMiniGameExchangeResultMsg>& msg);  // 425
int32_t OnMiniGamePlayResult(const RecordView<LobbyMiniGamePlayResultMsg>& msg);          // 427
int32_t OnMiniGameHand(const RecordView<LobbyMiniGameHandMsg>& msg);                      // 428
int32_t OnMiniGamePlay(const RecordView<LobbyMiniGamePlayedMsg>& msg);                    // 431
int32_t OnMiniGameTurn(const RecordView<LobbyMiniGameTurnMsg>& msg);                      // 433
