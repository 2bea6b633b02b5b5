#pragma once
// The account flags word the game server sends after login (message 10002),
// kept whole until the next one: 0x2 one-time password protection, 0x8 the
// bingo icon at game entry; 0x1 and 0x4 are read by the shortcut menu, the
// monster stamp and guide windows and the emotion window.
#include <cstdint>

inline constexpr uint32_t kAccountFlagOtp = 0x2;
inline constexpr uint32_t kAccountFlagBingo = 0x8;

uint32_t GetAccountFlags();
void SetAccountFlags(uint32_t flags);
