#pragma once
// Steps of the item window tests that play on the field: the own character
// entered as the realm's peer sends it, and the end of the road. Header only.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "services/log/log_lines.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/msg_box.h"

namespace field_road_test {

// The own character with the money, sent by the peer; true once it exists.
inline void EnterOwnCharacter(game_peer_test::GamePeerConnection& connection, uint64_t money) {
    realm::EnteringCharacter own;
    own.money = money;
    ASSERT_TRUE(connection.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
}

// The road's end: the message boxes closed, the own player released, the
// game's tasks ended and the chat log emptied.
inline void LeaveField() {
    CloseAllMsgBoxes();
    ReleaseMyPlayer();
    KillRootTask();
    ClearChatLogLines();
}

}  // namespace field_road_test
