// The tool bar under a player's hand on the shell's desktop: a right click on
// a button opens its function menu, which draws its entries from a list of
// its own (the bar's list is gone once the click has returned), and a click
// on an entry gives the button that function.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "platform/font/font.h"
#include "services/settings/client_settings.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

class ShortcutToolRoadTest : public ::testing::Test {
protected:
    ShortcutToolRoadTest() {
        vanta_test::CreateHeadlessFontSlots();
        std::string csv = "GAME_SHORTCUTTOOL_RESTRICT,\"0\"\r\n";
        for (int32_t code = 0; code < 15; ++code) {
            csv += "GAME_SHORTCUTTOOL_POPUPMENU_" + std::to_string(code) + ",\"Function number " +
                   std::to_string(code) + " of the tool bar\"\r\n";
        }
        EXPECT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
        const std::string layout = tools::SampleWindowParamDocument();
        EXPECT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layout.data()), layout.size()));
        int32_t* options = GetClientSettings().block.OptionValues;
        options[17] = 0;  // unfolded
        for (int32_t i = 0; i < 12; ++i) options[18 + i] = i;
        OpenShortcutToolWnd();
    }
    ~ShortcutToolRoadTest() override {
        ClosePopupMenus();
        CloseShortcutToolWnd();
        GetTextTable().Clear();
        WindowParamDoc::Instance().Clear();
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    test_hand::Hand hand_;
};

TEST_F(ShortcutToolRoadTest, ARightClickOnAButtonOpensItsMenuWhichDrawsAndChooses) {
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    ASSERT_TRUE(IsShortcutToolWndOpen());
    ASSERT_TRUE(bar.buttons[2].IsVisible());
    const vanta::Rect button = bar.buttons[2].GetAbsRect();
    ASSERT_GT(button.Width(), 0);
    hand_.RightClick(bar.buttons[2]);
    CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr) << "the right click on (" << button.left << ", " << button.top << ") opened the function menu";
    ASSERT_GT(menu->itemCount, 6);
    // The menu draws (and reads its entries) in the frames after the click.
    vanta::GetUiCommandList().Begin();
    menu->Draw();
    vanta::GetUiCommandList().End();
    hand_.Frames(2);
    EXPECT_EQ(std::u16string(menu->items[6].text), u"Function number 6 of the tool bar");
    // A click on the seventh entry (function 6, the mail window).
    const vanta::Rect abs = menu->GetAbsRect();
    const int32_t lineHeight = vanta::GetTexFont(menu->fontSlot)->Size();
    hand_.Click(test_hand::At(abs.left + 12, abs.top + 8 + 6 * lineHeight + lineHeight / 2));
    EXPECT_FALSE(IsPopupMenuOpen());
    EXPECT_EQ(bar.buttons[2].functionCode, 6);
}

}  // namespace
