#pragma once
// The server's answer to a logout request (message 32).
#include <cstdint>

#include "session/message_layout.h"

namespace logout_result {
struct Result : wire::u8 {};  // read as a signed byte
}  // namespace logout_result

using LogoutResultMsg = wire::Msg<32, logout_result::Result>;

// Hands the result to the logout scene, which starts its countdown.
int32_t OnLogoutResult(const RecordView<LogoutResultMsg>& msg);
