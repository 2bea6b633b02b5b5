#pragma once
// The farm windows' tests: the item window fixture with the farm texts and
// the farm's item rows. Header only.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "tools/farm_samples.h"
#include "tools/item_samples.h"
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
};
