#pragma once
// What the status windows' tests share: the icon fixture with the settings
// store, the sample layouts and the status sample texts; the own character
// entered through the game's handlers and the game peer the client connects
// to. Header only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_peer.h"
#include "tools/status_samples.h"
#include "ui/framework/tests/icon_fixture.h"

class StatusSamplesTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        const std::string texts = tools::StatusSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    }
};

namespace status_road_test {

// The own character of the realm's entry record, entered through the game's
// handlers.
inline void EnterOwnCharacter(const realm::EnteringCharacter& chara) {
    const std::vector<uint8_t> entry = realm::GamePeer::MyCharacterInfoRecord(chara);
    ParseGameServerMessage(nullptr, 0, entry.data(), static_cast<int32_t>(entry.size()));
    ASSERT_NE(CCharaMngForCli::Get()->GetMyPlayerChara(), nullptr);
}

// The game peer opened, with the client connected to it.
inline void ConnectPeer(game_peer_test::GamePeerConnection& connection) {
    connection.Open();
    ASSERT_TRUE(game_peer_test::PollUntil([&connection] { return connection.Peer().HasClient(); }));
}

}  // namespace status_road_test
