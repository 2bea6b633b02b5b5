#pragma once
// The net-cafe login bonus (message 8900): the cafe point count the server
// reports when the player logs in from a partner net cafe.
#include <cstdint>

#include "session/message_layout.h"

namespace login_bonus {
struct Count : wire::u32 {};
}  // namespace login_bonus

using LoginBonusCountMsg = wire::Msg<8900, login_bonus::Count>;

// Opens the count and icon windows (open ones stay) and shows the count.
int32_t OnLoginBonusCount(const RecordView<LoginBonusCountMsg>& msg);
