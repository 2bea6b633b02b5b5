#pragma once
// The NPC windows' road tests: the shared test hand's desktop, the shell's
// event world and a game connection to the realm's game peer; the event run
// driven until what the peer sent has opened its window; the player's clicks
// and keys through the hand; the records the peer received read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/test_hand/test_hand.h"
#include "app/event_world.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "session/tests/game_peer_connection.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/event_dialogs.h"

namespace npc_road_test {

using game_peer_test::Be16;
using game_peer_test::PollUntil;

class NpcRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);  // a press that cannot reach its control fails the test
        hand_->SetFrameWork([] {
            nmw_poll();
            ProcessDeferredEvents();
        });
        previous_ = SetEventWorld(nullptr);
        InstallShellEventWorld();
        ClearDeferredEvents();
        CChoiceWin::ResetTable();
        connection_.Open();
    }
    void TearDown() override {
        CloseNpcDialogWindows();
        connection_.Close();
        ClearDeferredEvents();
        // A window a test opened by hand leaves its wait behind: the event
        // run that would end it stops with the test.
        SetEventCommandCompletion(0, nullptr, 0);
        // The realm's event end never comes once the connection is closed:
        // the event the test ran ends with it, or every later route search
        // would wait for it.
        ClientStateWord &= ~kClientStateInEvent;
        SetEventWorld(std::move(previous_));
        hand_.reset();
    }
    // Polls until the peer's records have arrived and the event run opened
    // what they asked for (or gave up).
    static bool RunUntil(const std::function<bool()>& done, const std::function<void()>& frame = nullptr,
                         int polls = 2000) {
        for (int i = 0; i < polls; ++i) {
            nmw_poll();
            ProcessDeferredEvents();
            if (CTalkWin* talk = GetTalkWin()) talk->Update();
            if (frame) frame();
            if (done()) return true;
        }
        return done();
    }
    std::vector<std::vector<uint8_t>> Received(uint16_t id) { return connection_.Received(id); }
    // A click into the talk window's text (not on a button).
    static test_hand::At IntoText(const CTalkWin& talk) { return test_hand::At(talk, platform::Point{40, 40}); }
    // Next on every page until the talk is over.
    void ReadThrough() {
        for (int i = 0; i < 64 && IsTalkWinOpen(); ++i) hand_->Click(GetTalkWin()->nextButton);
    }

    std::unique_ptr<test_hand::Hand> hand_;
    std::unique_ptr<EventWorld> previous_;
    game_peer_test::GamePeerConnection connection_;
};

}  // namespace npc_road_test
