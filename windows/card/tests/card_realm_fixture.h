#pragma once
// The card windows' road tests on a realm session: the headless fonts, the
// player's hand over the shell's desktop, the game's tasks, the game peer
// the client is connected to with the own character entered, and the
// session (Session: its Answer to a request) that answers what the client
// sends. Header only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "game/item_manager.h"
#include "platform/font/font.h"
#include "session/tests/game_peer_connection.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ui_state.h"
#include "windows/item/tests/field_road_steps.h"

template <class Session>
class CardRealmRoadTest : public ::testing::Test {
protected:
    // The interface state afresh, the texts, the sample layouts and the hand
    // over a desktop of that size.
    void OpenDesktop(const std::string& texts, platform::Size desktop = {1024, 768}) {
        vanta::GetUIState() = vanta::UIState{};
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        hand_ = std::make_unique<test_hand::Hand>(desktop);
    }
    // The game's tasks, the peer connected and the own character entered as
    // the realm sends it.
    void EnterGame() {
        InitGameTasks();
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
        field_road_test::EnterOwnCharacter(connection_, 0);
    }
    // After the windows' own closes: the message boxes, the peer, the own
    // player, the tasks, the items, the hand, the interface state, the
    // layouts, the texts and the frame clock.
    void LeaveGame() {
        CloseAllMsgBoxes();
        connection_.Close();
        ReleaseMyPlayer();
        KillRootTask();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        WindowParamDoc::Instance().Clear();
        GetTextTable().Clear();
        SetFrameDeltaTime(0.0f);
    }
    // The session's answers to the client's request, sent by the peer.
    void PeerAnswers(const std::vector<uint8_t>& request) {
        for (const std::vector<uint8_t>& r : session_.Answer(request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    Session session_;
};
