#pragma once
// Game and lobby messages that the shell's logout, map change and server
// change send.
#include <cstdint>
#include <string>

// Game 4635: the server plays the motion on the own player (u16 motion, u8 loop).
int32_t SendPlayMotion(uint16_t motion, uint8_t loop);
// Game 28 without fields: the logout countdown has ended.
int32_t SendLogoutConfirm();
// Game 4606 without fields: the map change has ended.
int32_t SendMapChangeDone();
// Game 8202 with the loading hold value (u32).
int32_t SendLoadingHoldAck(uint32_t value);
// Game 1000: a chat line in the client code page (at most 255 bytes).
int32_t SendChat(const std::u16string& text);
// Lobby 167 with the reconnect code byte.
int32_t SendLobbyReconnect(uint8_t code);
