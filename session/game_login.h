#pragma once
// The game-server login on top of the game session: the version answer, the
// challenge handshake, the login messages and the login result.
#include <cstdint>

#include "nmw/conn.h"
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

// Handlers of the session's game messages.
int32_t OnGameServerProtocolVersion(const RecordArgs& args);  // 11: u32 version, u32
int32_t OnGameServerHandshake(const RecordArgs& args);        // 15: u32, u32 challenge pair
int32_t OnGameServerLoginAnswer(const RecordArgs& args);      // 17: u32 result, bytes<=64, u32 time
int32_t OnGameServerPortalLoginAnswer(const RecordArgs& args);  // 10051: u32 result, u32 time
int32_t OnGameServerLoginLampOff(const RecordArgs& args);     // 35: 3 x u32
int32_t OnGameServerLogoutDone(const RecordArgs& args);       // 29: no fields
