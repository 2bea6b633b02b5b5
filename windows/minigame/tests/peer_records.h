#pragma once
// What the realm's game peer of a minigame test has received so far, read
// without waiting. Header only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/tests/game_peer_connection.h"

namespace minigame_test {

// The last record of the id (empty when none came).
inline std::vector<uint8_t> LastReceived(const realm::GamePeer& peer, uint16_t id) {
    const auto& records = peer.Log().records;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->size() >= 2 && game_peer_test::Be16(*it, 0) == id) return *it;
    return {};
}

// How many records of the id came.
inline size_t ReceivedCount(const realm::GamePeer& peer, uint16_t id) {
    size_t n = 0;
    for (const auto& r : peer.Log().records)
        if (r.size() >= 2 && game_peer_test::Be16(r, 0) == id) ++n;
    return n;
}

}  // namespace minigame_test
