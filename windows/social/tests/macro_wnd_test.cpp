// The macro window: the rows a tab shows, and what typing, renaming,
// switching and deleting in the open window write into the set files that the
// next game start reads.
#include "windows/social/macro_wnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nmw/pack.h"
#include "platform/os/file_system.h"
#include "services/log/log_lines.h"
#include "session/game_msg_ids.h"
#include "session/tests/game_peer_connection.h"
#include "platform/window/messages.h"
#include "services/settings/client_settings.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/framework/window_actions.h"
#include "windows/item/item_window.h"
#include "windows/social/macro_mng.h"
#include "windows/social/tests/social_desktop.h"

namespace {

namespace fs = std::filesystem;

TEST(MacroWndRowsTest, EachTabShowsSevenKeysAndTheCopyKeysGreyWhileTheyCopy) {
    struct Case {
        int32_t tab, scroll;
        uint32_t flags;
        int32_t row;
        char16_t key;
        int32_t line;
        bool shown, enabled;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0, 0, 0, u'0', 0, true, true, 0xFFFFFFFF},
        {0, 0, 0, 6, u'6', 6, true, true, 0xFFFFFFFF},
        {1, 0, 0, 5, u'5', 41, true, true, 0xFFFFFFFF},  // Alt + 5 is line 41
        {0, 29, 0, 6, u'Z', 35, true, true, 0xFFFFFFFF},
        {0, 30, 0, 6, u'Z', 35, true, true, 0xFFFFFFFF},  // the bar's last place shows the last seven
        {0, 25, 0, 6, u'V', 31, false, true, 0xFFFFFFFF},  // Ctrl + V pastes: no macro
        {1, 25, 0, 6, u'V', 67, true, true, 0xFFFFFFFF},
        {0, 10, 0, 2, u'C', 12, true, true, 0xFFFFFFFF},
        {0, 10, kSettings2EditCopy, 2, u'C', 12, true, false, 0xFF86411F},
        {0, 27, kSettings2EditCut, 6, u'X', 33, true, false, 0xFF86411F},
        {0, 27, kSettings2EditCopy, 6, u'X', 33, true, true, 0xFFFFFFFF},
        {1, 10, kSettings2EditCopy, 2, u'C', 48, true, true, 0xFFFFFFFF},  // Alt + C is always a macro
    };
    for (const Case& c : cases) {
        const MacroRowView row = MacroWndRows(c.tab, c.scroll, c.flags)[static_cast<size_t>(c.row)];
        EXPECT_EQ(row.key, c.key) << c.tab << "/" << c.scroll << "/" << c.row;
        EXPECT_EQ(row.line, c.line) << c.tab << "/" << c.scroll << "/" << c.row;
        EXPECT_EQ(row.editShown, c.shown) << c.tab << "/" << c.scroll << "/" << c.row;
        EXPECT_EQ(row.editEnabled, c.enabled) << c.tab << "/" << c.scroll << "/" << c.row;
        EXPECT_EQ(row.colour, c.colour) << c.tab << "/" << c.scroll << "/" << c.row;
    }
}

class MacroWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        folder_ = fs::temp_directory_path() / ("vyr_macro_wnd_test_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        Mng().Clear();
        Mng().configFolder = folder_.string();
        Mng().showMessage = [](const char*) {};
        Mng().SetLine(0, u"Hello all");
        ASSERT_TRUE(Mng().SaveSet(u"Chara1"));
        ASSERT_TRUE(Mng().ScanMacroFiles());
        RegisterMacroWnd();
    }
    void TearDown() override {
        CloseMacroWnd();
        Mng().Clear();
        Mng().configFolder.clear();
        fs::remove_all(folder_);
        desktop_.TearDown();
    }
    static CMacroMng& Mng() { return CMacroMng::Instance(); }
    // The document of the set file of a listed set.
    MacroDocument FileOf(const std::u16string& name) {
        MacroDocument document;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            std::string bytes;
            if (platform::ReadWholeFile(entry.path().string(), bytes) != platform::ReadStatus::Ok) continue;
            MacroDocument d;
            if (ReadMacroDocument(bytes, &d) && d.name == name) document = d;
        }
        return document;
    }
    // The player clicks into the edit, which holds the line given, and presses the key.
    void Key(vanta::CEditLine& edit, uint32_t key) {
        desktop_.Hand().Click(edit);
        desktop_.Hand().Key(key);
    }

    SocialDesktop desktop_;
    fs::path folder_;
};

TEST_F(MacroWndTest, TypedLinesAreKeptAndARenamedSetIsWrittenToItsOwnFile) {
    ASSERT_TRUE(RunWindowAction("ToggleMacroWnd"));
    CMacroWnd* window = GetMacroWnd();
    ASSERT_NE(window, nullptr) << "the shortcut window's macro button opens it";
    EXPECT_EQ(std::u16string(window->nameEdit.GetText()), u"Chara1");
    EXPECT_EQ(std::u16string(window->labels[0].GetText()), u"0");
    EXPECT_EQ(std::u16string(window->edits[0].GetText()), u"Hello all");

    window->edits[1].SetText(u"/where");
    Key(window->edits[1], platform::VK_RETURN);
    EXPECT_EQ(Mng().Line(1), u"/where") << "Enter keeps the row's line";
    window->edits[2].SetText(u"not kept");
    Key(window->edits[2], platform::VK_ESCAPE);
    EXPECT_EQ(std::u16string(window->edits[2].GetText()), u"") << "Escape puts the kept line back";
    EXPECT_TRUE(Mng().Line(2).empty());

    // The Alt tab shows lines 36 on.
    desktop_.Hand().Click(test_hand::TabOf(window->tabs, 1));
    window->edits[5].SetText(u"Good hunt!");
    Key(window->edits[5], platform::VK_RETURN);
    EXPECT_EQ(Mng().Line(41), u"Good hunt!");

    // A new name keeps a copy of the lines as a set of its own.
    window->nameEdit.SetText(u"Hunting");
    Key(window->nameEdit, platform::VK_RETURN);
    EXPECT_EQ(Mng().GetCurrentSetName(), u"Hunting");
    EXPECT_EQ(Mng().CountSets(), 2);
    const MacroDocument hunting = FileOf(u"Hunting");
    EXPECT_EQ(hunting.lines[0], u"Hello all");
    EXPECT_EQ(hunting.lines[1], u"/where");
    EXPECT_EQ(hunting.lines[41], u"Good hunt!");
    EXPECT_TRUE(FileOf(u"Chara1").lines[1].empty()) << "the first set's file is as it was";

    // Typing the name of a listed set switches to it.
    window->nameEdit.SetText(u"Chara1");
    Key(window->nameEdit, platform::VK_RETURN);
    EXPECT_EQ(Mng().GetCurrentSetName(), u"Chara1");
    EXPECT_TRUE(Mng().Line(1).empty()) << "the set's own lines are loaded";
    EXPECT_EQ(Mng().CountSets(), 2);
    ToggleMacroWnd();
    EXPECT_FALSE(IsMacroWndOpen());
}

TEST_F(MacroWndTest, TheListSwitchesSetsAndDeleteKeepsTheOtherOne) {
    Mng().SetLine(3, u"second");
    ASSERT_TRUE(Mng().SaveSet(u"Second"));
    ASSERT_TRUE(Mng().ScanMacroFiles());
    ASSERT_TRUE(Mng().SelectSet(Mng().FindSet(u"Chara1")));
    OpenMacroWnd();
    CMacroWnd* window = GetMacroWnd();
    ASSERT_NE(window, nullptr);
    window->edits[0].SetText(u"changed first");
    Key(window->edits[0], platform::VK_RETURN);
    // The list's choice saves the shown set first, then loads the chosen one.
    desktop_.Hand().Click(window->listButton);
    desktop_.Hand().Click(test_hand::PopupMenuRow(0));  // the one set not shown
    EXPECT_EQ(Mng().GetCurrentSetName(), u"Second");
    EXPECT_EQ(std::u16string(window->nameEdit.GetText()), u"Second");
    EXPECT_EQ(std::u16string(window->edits[3].GetText()), u"second");
    EXPECT_EQ(FileOf(u"Chara1").lines[0], u"changed first");

    // The help icon's delete entry and its box's OK: the other set becomes
    // current, the file goes.
    desktop_.Hand().Click(test_hand::CaptionIcon(*window, vanta::kIconTypeHelp));
    desktop_.Hand().Click(test_hand::PopupMenuRow(1));
    desktop_.Hand().Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_EQ(Mng().GetCurrentSetName(), u"Chara1");
    EXPECT_EQ(Mng().CountSets(), 1);
    EXPECT_TRUE(FileOf(u"Second").name.empty()) << "the set's file is deleted";
    EXPECT_FALSE(DeleteMacroSet(u"Chara1")) << "the last set is never deleted";
    EXPECT_EQ(Mng().CountSets(), 1);
}

TEST_F(MacroWndTest, CopyAndCutKeysGreyTheirRowsAndDropsOfUnknownThingsChangeNothing) {
    GetClientSettings().block.SettingsFlags2 = kSettings2EditCopy;
    OpenMacroWnd();
    CMacroWnd* window = GetMacroWnd();
    ASSERT_NE(window, nullptr);
    window->scrollBar.SetPos(10);
    window->Refresh();
    EXPECT_EQ(std::u16string(window->labels[2].GetText()), u"C");
    EXPECT_FALSE(window->edits[2].IsEnabled());
    EXPECT_EQ(window->edits[2].textColour, 0xFF86411Fu);
    EXPECT_TRUE(window->edits[3].IsEnabled());
    std::u16string text;
    EXPECT_FALSE(MacroDropText(kInventoryIconId, 987654, &text)) << "an item the player does not hold";
    EXPECT_FALSE(MacroDropText(77, 1, &text));
    EXPECT_TRUE(Mng().Line(13).empty());
}

// A bag item dragged onto a line: the line uses the item.
TEST_F(MacroWndTest, ABagItemDraggedOntoALineBecomesItsUseCommand) {
    ScopedIconPictures pictures;  // a press on a bag icon starts a drag
    game_test::LoadItems({{5001, "POTION", {}}});
    CItemManager::Instance().ClearAll();
    ASSERT_NE(CItemManager::Instance().AddItemFromFields(1001, 5001, kStoreBody, 0, 0, 0, 0, 0, 0, 1), 0u);
    ResetItemWindowState();
    RegisterItemWindowFamily();
    OpenItemWindow();
    ASSERT_TRUE(IsItemWindowOpen());
    CItemWindow& bag = CItemWindow::Instance();
    bag.SetWindowPos(0, 600, 100, 0, 0, vanta::kNoSize);  // beside the macro window
    OpenMacroWnd();
    CMacroWnd* window = GetMacroWnd();
    ASSERT_NE(window, nullptr);
    const vanta::CCtrlBase* icon = nullptr;
    for (int32_t i = 0; i < bag.Rows() * bag.Columns(); ++i) {
        if (bag.Icon(i).serial == 1001) icon = &bag.Icon(i);
    }
    ASSERT_NE(icon, nullptr) << "the bag shows the potion";
    std::u16string expected;
    ASSERT_TRUE(BuildShortcutCommandText(5001, kStoreBody, kShortcutItem, &expected));
    desktop_.Hand().Drag(*icon, window->edits[3]);
    EXPECT_EQ(Mng().Line(3), expected);
    EXPECT_EQ(std::u16string(window->edits[3].GetText()), expected);
    CloseItemWindow();
    CItemManager::Instance().ClearAll();
}

// A line typed into the window runs on Ctrl + its key: it goes out as the
// chat record the realm reads, and so does a slash line no local command
// takes (the server's own commands).
class MacroRoadTest : public MacroWndTest {
protected:
    void SetUp() override {
        MacroWndTest::SetUp();
        connection_.Open();
        ClearChatLogLines();
    }
    void TearDown() override {
        connection_.Close();
        MacroWndTest::TearDown();
    }
    // The text of a chat record (1000) the realm read.
    static std::string ChatText(const std::vector<uint8_t>& record) {
        uint8_t text[600];
        int n = sizeof text;
        if (nmw_get_bytes(record.data(), static_cast<int>(record.size()), 2, text, &n) < 0) return {};
        std::string out(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
        return out.substr(0, out.find('\0'));
    }
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(MacroRoadTest, ATypedLineRunsOnItsKeyAndAnUnknownSlashLineGoesToTheServer) {
    OpenMacroWnd();
    CMacroWnd* window = GetMacroWnd();
    ASSERT_NE(window, nullptr);
    window->edits[3].SetText(u"Good luck!");
    Key(window->edits[3], platform::VK_RETURN);
    desktop_.Hand().Click(test_hand::TabOf(window->tabs, 1));
    window->edits[5].SetText(u"/nosuchcommand");
    Key(window->edits[5], platform::VK_RETURN);

    EXPECT_FALSE(RunMacro(false, u'4')) << "an empty line runs nothing";
    EXPECT_FALSE(RunMacro(false, u'g')) << "lower case runs nothing";
    ASSERT_TRUE(RunMacro(false, u'3'));
    const std::vector<uint8_t>* chat = connection_.AwaitAnswer(kGameMsgChat);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(ChatText(*chat), "Good luck!");

    ASSERT_TRUE(RunMacro(true, u'5'));
    chat = connection_.AwaitAnswer(kGameMsgChat);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(ChatText(*chat), "/nosuchcommand") << "the server's command, unchanged";
    ASSERT_TRUE(RunMacro(false, u'0'));
    chat = connection_.AwaitAnswer(kGameMsgChat);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(ChatText(*chat), "Hello all");
}

}  // namespace
