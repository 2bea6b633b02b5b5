#pragma once
// The NPC windows' road tests: a desktop, the shell's event world and a game
// connection to the realm's game peer; the event run driven until what the
// peer sent has opened its window; the records the peer received read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/event_world.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/event_dialogs.h"

namespace npc_road_test {

using game_peer_test::Be16;
using game_peer_test::PollUntil;

class NpcRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (vanta::CCtrlBase::GetDesktop() == nullptr) {
            vanta::CCtrlDesktop::SetInstance(&desktop_);
            ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                      nullptr, 0),
                      1);
        }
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
        SetEventWorld(std::move(previous_));
        if (desktop_.IsCreated()) desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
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
    static void Click(CTalkWin& talk) {
        vanta::GetUIState().activeWindow = &talk;
        talk.Update();  // the window was active in the last frame
        talk.OnMouse(platform::WM_LBUTTONDOWN, 40, 40, 0, 0);
    }

    vanta::CCtrlDesktop desktop_;
    std::unique_ptr<EventWorld> previous_;
    game_peer_test::GamePeerConnection connection_;
};

}  // namespace npc_road_test
