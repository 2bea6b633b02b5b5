// The menu ids as the server's open-window command and the shortcut bars use
// them: each opens its window (at the given place where the window keeps
// one) and closes it again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "app/window_menu_ids.h"
#include "core/text/text_table.h"
#include "platform/font/font.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/guide/quest_windows.h"
#include "windows/social/macro_wnd.h"

namespace {

// Index of the client option that holds the tool bar's fold: 0 is unfolded, 1 is folded.
constexpr int32_t kFoldedOption = 17;

class WindowMenuIdsTest : public ::testing::Test {
protected:
    // The font slots and the window layout are set up before a test opens its first window. The
    // fold option is global and is put to 0 here, because the tool bar test counts its changes
    // from there.
    WindowMenuIdsTest() {
        vanta_test::CreateHeadlessFontSlots();
        const std::string layout = tools::SampleWindowParamDocument();
        EXPECT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layout.data()), layout.size()));
        GetClientSettings().block.OptionValues[kFoldedOption] = 0;
        RegisterWindowMenuIds();
    }
    ~WindowMenuIdsTest() override {
        CloseQuestWnd();
        CloseMacroWnd();
        CloseFurnitureListWnd();
        ResetFurnitureListPlaces();
        CloseShortcutToolWnd();
        // The registrations outlive the fixture, so they are taken back one by one. An id newly
        // added to the registration belongs in this list too.
        for (int32_t id : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 29, 30, 31, 32, 33, 36, 37}) {
            UnregisterMenuWindow(id);
        }
        GetClientSettings().block.OptionValues[kFoldedOption] = 0;
        WindowParamDoc::Instance().Clear();
    }

    // The order of the members matters: the scoped object refers to the font system above it. Both
    // are ready before the constructor's body creates the font slots, and they go only after the
    // destructor's body has closed the windows.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    test_hand::Hand hand_;
};

TEST_F(WindowMenuIdsTest, PlacedWindowsOpenWhereTheCommandSaysAndCloseByTheirId) {
    // The window is fetched through a function and not stored as a pointer, so that it is looked
    // up after the command has opened it.
    struct Case {
        int32_t id;
        bool (*isOpen)();
        vanta::CCtrlBase* (*window)();
    };
    const Case cases[] = {
        {7, IsQuestWndOpen, [] { return static_cast<vanta::CCtrlBase*>(&CQuestInfoWnd::Instance()); }},
        {9, IsMacroWndOpen, [] { return static_cast<vanta::CCtrlBase*>(GetMacroWnd()); }},
        {30, IsFurnitureListOpen, [] { return static_cast<vanta::CCtrlBase*>(&CFurnitureListWnd::Instance()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The first argument says open or close, and the result repeats it: 1 after opening, 0
        // after closing.
        EXPECT_EQ(OpenWindowById(1, c.id, 120, 90), 1);
        ASSERT_TRUE(c.isOpen());
        ASSERT_NE(c.window(), nullptr);
        const vanta::Rect at = c.window()->GetAbsRect();
        EXPECT_EQ(at.left, 120);
        EXPECT_EQ(at.top, 90);
        EXPECT_EQ(OpenWindowById(0, c.id, 0, 0), 0);
        EXPECT_FALSE(c.isOpen());
    }
}

TEST_F(WindowMenuIdsTest, TheFurnitureListKeepsItsOwnPlaceWhenTheCommandGivesNone) {
    // Opened once without the command to learn the window's own place. That place must differ from
    // 0, or it could not be told from a -1 wrongly taken as 0.
    OpenFurnitureListWnd();
    ASSERT_TRUE(IsFurnitureListOpen());
    const vanta::Rect own = CFurnitureListWnd::Instance().GetAbsRect();
    ASSERT_NE(own.left, 0);
    CloseFurnitureListWnd();
    // Forgets the places kept from the first opening, so that the command has to work out the
    // window's own place again.
    ResetFurnitureListPlaces();
    EXPECT_EQ(OpenWindowById(1, 30, -1, -1), 1);
    ASSERT_TRUE(IsFurnitureListOpen());
    const vanta::Rect at = CFurnitureListWnd::Instance().GetAbsRect();
    EXPECT_EQ(at.left, own.left);
    EXPECT_EQ(at.top, own.top);
    EXPECT_EQ(OpenWindowById(1, 30, 150, -1), 1);  // the open window moves; its top stays
    EXPECT_EQ(CFurnitureListWnd::Instance().GetAbsRect().left, 150);
    EXPECT_EQ(CFurnitureListWnd::Instance().GetAbsRect().top, own.top);
}

TEST_F(WindowMenuIdsTest, TheToolBarFoldsAndUnfoldsOnlyWhileItExists) {
    // With no tool bar to act on, the call hands back the id itself, which differs from the 1 and
    // 0 of a command carried out.
    EXPECT_EQ(OpenWindowById(1, 33, 0, 0), 33);  // never created: nothing happens
    int32_t& folded = GetClientSettings().block.OptionValues[kFoldedOption];
    EXPECT_EQ(folded, 0);
    OpenShortcutToolWnd();
    // A third argument of 0 or more turns the fold over whatever its value: 0 takes it from 0 to
    // 1, then 5 takes it back to 0. A negative one leaves it alone.
    EXPECT_EQ(OpenWindowById(1, 33, 0, 0), 1);
    EXPECT_EQ(folded, 1);
    EXPECT_EQ(OpenWindowById(1, 33, 5, 0), 1);
    EXPECT_EQ(folded, 0);
    EXPECT_EQ(OpenWindowById(1, 33, -1, 0), 1);  // no fold asked for
    EXPECT_EQ(folded, 0);
    EXPECT_EQ(OpenWindowById(0, 33, 0, 0), 0);  // closing folds it
    EXPECT_EQ(folded, 1);
    EXPECT_TRUE(IsShortcutToolWndOpen());
}

}  // namespace
