#pragma once
// Texts shown for the account, lobby and game login results.
#include <cstdint>
#include <string>

#include "core/text/text_arguments.h"

// The text of a refused login (any result other than 0): the named codes of
// the result table, positive codes through "LOCAL_KPHUSER_ERR_%04d" filled
// with the detail text (shown unchanged without one, as the game login has
// none), and "GAME_SMSG_LOGIN_ERR_ERR" filled with the code
// for every other code.
std::u16string LoginResultText(int32_t result, const char16_t* detail);
