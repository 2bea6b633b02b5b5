#pragma once
// The DEM part switch and cost windows' road: the own player entered, a
// desktop with fonts, the card samples' texts and items, and a game
// connection whose peer plays the realm's DEM customisation (the records the
// client sends are answered by the realm's session).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "chara/own_player_info.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/font/font.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "tools/card_samples.h"
#include "tools/realm/dem_custom_session.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

namespace dem_windows_test {

class Fixture : public own_player_test::Fixture {
protected:
    Fixture() : own_player_test::Fixture(CardTexts().c_str()) {}
    // The card samples' texts (the fixture loads them before the own player enters).
    static const std::string& CardTexts() {
        static const std::string texts = tools::CardSampleTexts();
        return texts;
    }
    void SetUp() override {
        own_player_test::Fixture::SetUp();
        const std::string items = tools::CardSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        CItemManager::Instance().ClearAll();
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        GetOwnPlayerInfo().base.level = 12;  // the realm's character level (575 in the game)
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseWindows();
        connection_.Close();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        WindowParamDoc::Instance().Clear();
        own_player_test::Fixture::TearDown();
    }
    // Closes the windows of the test (each sends its close).
    virtual void CloseWindows() {}
    void Send(const std::vector<std::vector<uint8_t>>& records) {
        for (const std::vector<uint8_t>& r : records) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    // The client's record of the id, answered by the realm's session.
    const std::vector<uint8_t>* AwaitAndAnswer(uint16_t id) {
        const std::vector<uint8_t>* record = connection_.AwaitAnswer(id);
        if (record != nullptr) Send(session_.Answer(*record));
        return record;
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::DemCustomSession session_;
};

}  // namespace dem_windows_test
