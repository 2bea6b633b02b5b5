#pragma once
// The game-server login on top of the game session: the version answer, the
// challenge handshake, the login messages and the login result.
#include <cstdint>

#include "nmw/conn.h"
#include "session/game_msg_ids.h"
#include "session/message_layout.h"
#include "session/record_layout.h"

// Game message 16: user id (with its zero, at most 64 bytes), the digest of
// the game challenge pair and the password text (41 bytes), the 6-byte
// hardware address, the login flag. Lamp 3 goes to 1 and the game state word
// to 4 before the send.
int32_t SendGameServerLogin(const char* userId, const char* passwordText, const uint8_t* hardwareAddress,
                            int32_t loginFlag);
// Game message 10050: login key (with its zero), the portal digest over the
// portal challenge pair, the code character.
int32_t SendGameServerRelogin(const char* loginKey, char code, const char* unused);
// Result 0: logged in (lamp 3 up, state 8, the lobby told, the game clock
// set). Any other: the result's text in a box, state 16, the connection that
// carried the result closed.
void OnGameServerLoginResult(NmwConnHandle conn, int32_t result, const uint8_t* text, int32_t textLength,
                             uint32_t serverTime);

// Layouts of the session's received login messages, with named fields.
struct LoginText : wire::bytes<64> {};
using GameVersionAnswerMsg = wire::Msg<kGameMsgVersionAnswer, field::Version, wire::u32>;
using GameChallengeMsg = wire::Msg<kGameMsgChallenge, field::Challenge1, field::Challenge2>;
using GameLoginResultMsg = wire::Msg<kGameMsgLoginResult, field::Result, LoginText, field::ServerTime>;
using GamePortalLoginResultMsg = wire::Msg<kGameMsgPortalLoginResult, field::Result, field::ServerTime>;
// 35: mode, server number, change kind.
using MainServerChangeMsg = wire::Msg<kGameMsgMainServerChange, wire::rep<3, wire::u32>>;
using GameLogoutDoneMsg = wire::Msg<kGameMsgLogoutDone>;
using AccountFlagsMsg = wire::Msg<10002, wire::u32>;

// Handlers of the session's game messages.
int32_t OnGameServerProtocolVersion(const RecordView<GameVersionAnswerMsg>& msg);
int32_t OnGameServerHandshake(const RecordView<GameChallengeMsg>& msg);
int32_t OnGameServerLoginAnswer(const RecordView<GameLoginResultMsg>& msg);
int32_t OnGameServerPortalLoginAnswer(const RecordView<GamePortalLoginResultMsg>& msg);
// The server hands the player to another game server: lamp 3 off; with the
// account and lobby links alive the change is queued as an event (the old
// connection goes, the lobby is asked for the new server) and the boxes of
// kinds 8 and 7 close; without them the game connection closes and the
// character selection, when it runs, is told.
int32_t OnMainServerChange(const RecordView<MainServerChangeMsg>& msg);
int32_t OnGameServerLogoutDone(const RecordView<GameLogoutDoneMsg>& msg);
// Keeps the account flags word whole.
int32_t OnAccountFlags(const RecordView<AccountFlagsMsg>& msg);
