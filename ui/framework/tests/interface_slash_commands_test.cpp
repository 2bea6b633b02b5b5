// The interface's own slash commands: the system and status icon windows
// through their families' routines, the help page, and the shortcut bar's
// pages.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "game/slash_commands.h"
#include "ui/framework/help_page.h"
#include "ui/framework/interface_slash_commands.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/window_actions.h"

namespace {

// Holds what the fake browser was last asked to open. The count tells a second opening apart from
// a first one with the same title and address.
struct OpenedHelpPage {
    std::u16string title, url;
    int32_t width = 0, height = 0;
    int32_t count = 0;
};
OpenedHelpPage g_helpPage;

class InterfaceSlashCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is a global and outlives each test, so it is emptied here to start the count
        // at 0.
        g_helpPage = OpenedHelpPage{};
        RegisterWindowAction("ToggleSystemWnd", [this] { ++systemToggles_; });
        RegisterWindowAction("ToggleStatusIconWnd", [this] { ++statusIconToggles_; });
        HelpPageBrowser browser;
        browser.open = [](const std::u16string& title, const std::u16string& url, int32_t width, int32_t height) {
            // The new record is built before it is assigned, so g_helpPage.count still reads the
            // old number: a first call stores 1, a second call 2.
            g_helpPage = OpenedHelpPage{title, url, width, height, g_helpPage.count + 1};
        };
        SetHelpPageBrowser(browser);
        ShortcutSlotData::Instance().SetPage(0);
        RegisterInterfaceSlashCommands();
    }
    void TearDown() override {
        for (const std::u16string& name : SlashCommandNames()) RegisterSlashAction(name, nullptr);
        // The window actions capture the fixture's address. They are replaced here because the
        // registry would otherwise keep calling into a fixture that no longer exists.
        RegisterWindowAction("ToggleSystemWnd", nullptr);
        RegisterWindowAction("ToggleStatusIconWnd", nullptr);
        SetHelpPageBrowser(HelpPageBrowser{});
        ShortcutSlotData::Instance().SetPage(0);
        GetTextTable().Clear();
    }

    int32_t systemToggles_ = 0;
    int32_t statusIconToggles_ = 0;
};

TEST_F(InterfaceSlashCommandsTest, TheWindowCommandsToggleTheirWindows) {
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_system"));
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_system"));
    EXPECT_EQ(systemToggles_, 2);
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_statusicon"));
    EXPECT_EQ(statusIconToggles_, 1);
    // The status icon command must leave the other window's counter at 2.
    EXPECT_EQ(systemToggles_, 2);
}

TEST_F(InterfaceSlashCommandsTest, HelpOpensTheTextTablesPageCentred) {
    const std::string texts = "GAME_HELP_URL,\"https://help.example/guide\"\r\nGAME_HELP_TITLE,\"Help\"\r\n"
                              "GAME_HELP_WIDTH,\"640\"\r\nGAME_HELP_HEIGHT,\"480\"\r\n";
    // Width and height are stored as quoted texts like the others, yet the help command has to
    // hand them to the browser as the numbers 640 and 480.
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    EXPECT_TRUE(DispatchSlashCommand(u"/help"));
    EXPECT_EQ(g_helpPage.count, 1);
    EXPECT_EQ(g_helpPage.title, u"Help");
    EXPECT_EQ(g_helpPage.url, u"https://help.example/guide");
    EXPECT_EQ(g_helpPage.width, 640);
    EXPECT_EQ(g_helpPage.height, 480);
    EXPECT_TRUE(DispatchSlashCommand(u"/help"));
    EXPECT_EQ(g_helpPage.count, 2) << "a second help opens it again, it does not close it";
}

// Alt's page 1 and Ctrl's page 2 each go back to page 0 when shown; the
// default command always shows page 0.
TEST_F(InterfaceSlashCommandsTest, TheShortcutPageCommandsFlipBetweenTheirPageAndTheFirst) {
    struct Step {
        const char16_t* line;
        int32_t page;
    };
    // The steps share one selected page, so their order matters. Alt on page 0 gives 1 and Alt
    // again gives 0, while Ctrl on page 2 followed by Alt goes straight to 1 without passing page
    // 0. The last step shows that the default command on page 0 stays there instead of flipping.
    for (const Step& step : {Step{u"/ui_sc_alt", 1}, Step{u"/ui_sc_alt", 0}, Step{u"/ui_sc_ctrl", 2},
                             Step{u"/ui_sc_alt", 1}, Step{u"/ui_sc_ctrl", 2}, Step{u"/ui_sc_ctrl", 0},
                             Step{u"/ui_sc_alt", 1}, Step{u"/ui_sc_def", 0}, Step{u"/ui_sc_def", 0}}) {
        EXPECT_TRUE(DispatchSlashCommand(step.line));
        EXPECT_EQ(ShortcutSlotData::Instance().selectedPage, step.page);
    }
}

}  // namespace
