#pragma once
// The fixture of the shop and stall windows' roads: the item windows'
// fixture with the shop texts and the game tasks; the own character enters
// the field with the realm's gold and bag.
#include <string>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "tools/realm/shop_keeper.h"
#include "tools/shop_samples.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/item/tests/item_window_fixture.h"

class ShopRoadFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::ShopSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        InitGameTasks();
    }
    void EnterWithBag() {
        field_road_test::EnterOwnCharacter(connection_, realm::kRealmStartGold);
        if (HasFatalFailure()) return;
        ReceiveBag();
    }
};
