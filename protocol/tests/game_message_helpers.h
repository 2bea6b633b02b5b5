#pragma once
// What the game message tests share: a record through the game receive
// table, and the log window's lines taken (and cleared) in order.
#include <cstdint>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "session/game_dispatch.h"

namespace message_test {

inline int32_t Parse(const std::vector<uint8_t>& record) {
    return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
}

inline std::vector<std::u16string> Lines() {
    std::vector<std::u16string> out;
    for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
    ClearChatLogLines();
    return out;
}

}  // namespace message_test
