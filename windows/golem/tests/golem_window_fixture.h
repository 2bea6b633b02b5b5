#pragma once
// The fixture of the golem windows' tests: the item windows' fixture with the
// shop and golem texts loaded and the game tasks set up.
#include <gtest/gtest.h>

#include <string>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "tools/golem_samples.h"
#include "tools/shop_samples.h"
#include "windows/item/tests/item_window_fixture.h"

class GolemWindowFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::ShopSampleTexts() + tools::GolemSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        InitGameTasks();
    }
};
