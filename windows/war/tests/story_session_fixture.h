#pragma once
// The story field windows' road tests on the realm's story field session:
// the own player's fixture with the war desktop, the game peer the client is
// connected to and the session that answers what the client sends. Header
// only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/story_field_session.h"
#include "windows/war/tests/war_window_fixture.h"

class StorySessionRoadTest : public own_player_test::Fixture {
protected:
    explicit StorySessionRoadTest(const char* texts) : Fixture(texts) {}
    // Hands the realm's records to the client's receive table.
    static void Deliver(const realm::StoryFieldSession::Records& records) {
        for (const std::vector<uint8_t>& r : records) EXPECT_EQ(Parse(r), 0);
    }
    // The client's next record of the id as the peer got it, answered by the session.
    const std::vector<uint8_t>* Heard(uint16_t id) {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(id);
        if (r != nullptr) Deliver(session_.Answer(*r));
        return r;
    }

    WarTestDesktop desktop_;
    game_peer_test::GamePeerConnection connection_;
    realm::StoryFieldSession session_;
};
