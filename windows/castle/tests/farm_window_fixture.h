#pragma once
// The farm windows' tests: the item window fixture with the farm texts and
// the farm's item rows; the road's start with the farm windows and the own
// character. Header only.
#include <gtest/gtest.h>

#include <string>

#include "app/game_init.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "tools/farm_samples.h"
#include "tools/item_samples.h"
#include "tools/realm/game_peer.h"
#include "services/log/log_lines.h"
#include "windows/castle/farm_windows.h"
#include "windows/item/tests/item_window_fixture.h"

class FarmWindowFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::FarmSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string items = tools::FarmSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
    }
    // The game's tasks and the farm windows, an empty chat log, and the own
    // character (as the realm's peer sends it) on the field.
    void StartFarmRoad(const realm::EnteringCharacter& own) {
        InitGameTasks();
        RegisterFarmWindows();
        ClearChatLogLines();
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
    }
};
