#pragma once
// The housing windows' tests (flying garden, furniture, flying castle): the
// item window fixture with the garden texts and the game's tasks. Header
// only: the garden and castle tests share it.
#include <gtest/gtest.h>

#include <string>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "tools/garden_samples.h"
#include "tools/item_samples.h"
#include "windows/item/tests/item_window_fixture.h"

class HousingWindowFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::GardenSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        InitGameTasks();
    }
};
