#pragma once
// Game message 509: the game server may now take the selected character.
#include <cstdint>

// u32 0, u8 slot, u8 1 while a server change runs (else 0); the game
// sender's result.
int32_t SendGameEntryReady(int32_t slot, bool serverChange);
