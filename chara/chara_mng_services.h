#pragma once
// The character manager's services the shell's option accessors and logout
// reset call.
#include <cstdint>

class CCtrl_SndSE;

// The character manager's sound-effect controller, null while it has none.
CCtrl_SndSE* GetCharaMngSEControl();
void SetCharaMngSEControl(CCtrl_SndSE* control);

// The manager's reset at logout.
void ResetCharaMng();
int32_t GetCharaMngResets();
// The own player's three motion flag words.
void SetPlayerMotionFlags(uint32_t a, uint32_t b, uint32_t c);
uint32_t GetPlayerMotionFlags(int32_t index);
// The server's change of the motion flag word: mode 0 clears it, 1 clears
// the bits, 2 sets them; any other mode changes nothing.
void ChangePlayerMotionFlags(int32_t mode, uint32_t bits);
