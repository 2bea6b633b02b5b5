#pragma once
// The fixture of the golem windows' tests: the item windows' fixture with the
// shop and golem texts loaded and the game tasks set up.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "tools/golem_samples.h"
#include "tools/shop_samples.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/item/tests/item_window_fixture.h"

// The client's four font sizes while a test lives, so that the windows lay
// out their texts; the golem shops close before the fonts go.
class GolemShopFonts {
public:
    GolemShopFonts() { vanta_test::CreateHeadlessFontSlots(); }
    ~GolemShopFonts() {
        CloseGolemHockWindows();
        CloseGolemShopWindows();
        vanta::DestroyFontSlots();
    }
    GolemShopFonts(const GolemShopFonts&) = delete;
    GolemShopFonts& operator=(const GolemShopFonts&) = delete;
};

class GolemWindowFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::ShopSampleTexts() + tools::GolemSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        InitGameTasks();
    }
    // The player's new text in an edit: a press into it, End, Backspace over
    // the old text, then the new one typed.
    void RetypeEdit(vanta::CEditLine& edit, std::u16string_view text) {
        hand_->Click(edit);
        hand_->Key(platform::VK_END);
        const size_t old = edit.GetText() != nullptr ? std::u16string_view(edit.GetText()).size() : 0;
        for (size_t i = 0; i < old; ++i) hand_->Key(platform::VK_BACK);
        hand_->Type(text);
        EXPECT_EQ(std::u16string_view(edit.GetText() != nullptr ? edit.GetText() : u""), text) << "the edit takes what is typed";
    }
};
