#pragma once
// The fixture of the preview windows' roads: the item windows' fixture (a
// desktop, the layouts, a realm connection) with the shop texts, the game
// tasks and the try-on hooks; the own character enters with the realm's bag.
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "game/try_on.h"
#include "services/log/log_lines.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/try_on_preview.h"

class ShopPreviewFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::ShopSampleTexts() + ExtraTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        InitGameTasks();
        InstallTryOnWindowHooks();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        GetTryOnHooks() = TryOnHooks{};
        ReleaseMyPlayer();
        KillRootTask();
        ClearChatLogLines();
        GetOwnPlayerInfo() = OwnPlayerInfo{};
        ItemWindowFixture::TearDown();
    }
    // Text rows a test adds to the shop texts.
    virtual std::string ExtraTexts() const { return {}; }
    void EnterWithBag() {
        realm::EnteringCharacter own;
        own.money = 5000;
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
        ReceiveBag();
    }
    void PeerSends(const std::vector<std::vector<uint8_t>>& records) {
        for (const std::vector<uint8_t>& r : records) ASSERT_TRUE(connection_.Peer().Send(r));
    }
};
