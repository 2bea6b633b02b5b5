#pragma once
// The story field road tests' exchange with the realm's story field session:
// its records handed to the client's receive table, and the client's
// records answered. Header only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/story_field_session.h"

namespace story_field_test {

// Hands the realm's records to the client's receive table.
inline void Deliver(const realm::StoryFieldSession::Records& records) {
    for (const std::vector<uint8_t>& r : records) {
        EXPECT_EQ(ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size())), 0);
    }
}

// The client's next record of the id as the peer got it, answered by the
// session; null when none came.
inline const std::vector<uint8_t>* Heard(game_peer_test::GamePeerConnection& connection,
                                         realm::StoryFieldSession& session, uint16_t id) {
    const std::vector<uint8_t>* r = connection.AwaitAnswer(id);
    if (r != nullptr) Deliver(session.Answer(*r));
    return r;
}

}  // namespace story_field_test
