#pragma once
// The character windows' real road: the own character enters from the
// realm's records (its status values, its equipment, its owned emotions),
// the game peer stays connected so that a test sends the realm's messages
// and reads what the windows send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_values.h"
#include "chara/state_icon_priority.h"
#include "core/text/text_table.h"
#include "data/chara_state_table.h"
#include "data/item_container.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_states.h"
#include "tools/status_samples.h"
#include "ui/framework/tests/icon_fixture.h"
#include "windows/status/battle_status.h"
#include "windows/status/bonus_state_wnd.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/status/element_win.h"
#include "windows/status/tests/status_samples_fixture.h"

namespace status_window_test {

using game_peer_test::PollUntil;

constexpr uint32_t kCharaWindowsOwnId = 5001;

class CharacterWindowsTest : public StatusSamplesTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StatusSamplesTest::SetUp());
        ResolveCharaStateTexts();
        const std::string rows = tools::StatusSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 932));
        WriteIcons(kIconItemArchive, {"5308p.TGA"});
        InitGameTasks();
        realm::EnteringCharacter chara;
        chara.objectId = kCharaWindowsOwnId;
        chara.values.current = {315, 90, 60};
        ASSERT_NO_FATAL_FAILURE(status_road_test::EnterOwnCharacter(chara));
        ASSERT_NO_FATAL_FAILURE(status_road_test::ConnectPeer(connection_));
        for (const std::vector<uint8_t>& record : realm::GamePeer::OwnStatusRecords(chara))
            ASSERT_TRUE(connection_.Peer().Send(record));
    }
    void TearDown() override {
        CloseBattleStatusWnd();
        CloseBonusStateWnd();
        CloseCharaInfoWindows();
        connection_.Close();
        ReleaseMyPlayer();
        // The own player's values live for the process (a dual job a test's
        // realm granted would show in the next test's windows).
        ResetOwnPlayerValues();
        // So do the element rows the realm's records wrote.
        CElementWin::Instance().ResetValues();
        KillRootTask();
        GetTextTable().Clear();
        ResolveCharaStateTexts();
        StatusSamplesTest::TearDown();
    }
    void HandOverStates() {
        for (const std::vector<uint8_t>& record : realm::OwnStateRecords(kCharaWindowsOwnId))
            ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(PollUntil([] { return IsBattleStatusWndOpen() && IsBonusStateWndOpen(); }));
    }
    static std::vector<std::pair<int32_t, uint32_t>> SlotStates() {
        std::vector<std::pair<int32_t, uint32_t>> states;
        for (const BattleStateSlot& s : CBattleStatusWnd::Instance().Slots()) states.emplace_back(s.word, s.mask);
        return states;
    }
    game_peer_test::GamePeerConnection connection_;
    // The player's click on a window's button by its command id.
    void PressButton(const vanta::CCtrlBase& window, int32_t id) { hand_->Click(test_hand::ControlById(window, id)); }
};

}  // namespace status_window_test
