// The status-icon editor's window on the toolkit desktop: clicks on its
// buttons, typed priorities and names, and the answers of its boxes go in;
// the rows, the table, the preset files, the log lines and the states'
// priorities come out.
#include "windows/login/status_icon_wnd.h"

#include <filesystem>
#include <string>

#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "chara/state_icon_priority.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "platform/os/file_system.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "windows/login/status_icon_presets.h"
#include "windows/login/tests/login_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ids = status_icon_ids;

class StatusIconWndTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        base_ = fs::temp_directory_path() / ("vyr_status_icon_" + std::to_string(platform::GetProcessId()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "data");
        ownLoader_ = vanta::GetFileLoader() == nullptr;
        if (ownLoader_) vanta::vntFileLoader::Create();
        SetBaseDirectory(base_.string().c_str());
        SetSlotStatusIconPreset(-1);
        GetStatusIconTable() = BuildStatusIconTable();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseAllWindows(0);
        GetStatusIconTable() = BuildStatusIconTable();
        ApplyStatusIconPriorities();
        ClearChatLogLines();
        fs::remove_all(base_);
        if (ownLoader_) vanta::vntFileLoader::Destroy();
        LoginScreenTest::TearDown();
    }
    static CStatusIconWnd& Wnd() { return CStatusIconWnd::Instance(); }
    // A left click at the middle of the control.
    void Click(const vanta::CCtrlBase& ctrl) { hand_->Click(ctrl); }
    // Types the value into the edit and leaves it with Enter.
    void Enter(vanta::CEditLine& edit, const std::u16string& value) {
        Retype(edit, value);
        Key(platform::VK_RETURN);
    }
    static std::u16string LastLog() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? u"" : lines.back()->text;
    }
    static const StatusIconEntry& EntryOfRow(int32_t row) {
        return Wnd().editor.Table()[Wnd().editor.Filtered()[static_cast<size_t>(Wnd().scrollBar.position + row)]];
    }
    static std::u16string EditText(const vanta::CEditLine& edit) {
        const char16_t* t = edit.GetText();
        return t ? t : u"";
    }
    // Answers the newest message box with OK.
    void AnswerOk() {
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton());
    }
    fs::path Preset(int32_t slot) const { return base_ / "data" / "statusicon" / StatusIconPresetFileName(slot); }

    fs::path base_;
    bool ownLoader_ = false;
};

TEST_F(StatusIconWndTest, RowsFollowTheButtonsAndTheTypedPriorities) {
    ASSERT_TRUE(RunWindowAction("ToggleStatusIconWnd"));
    ASSERT_TRUE(IsStatusIconWndOpen());
    EXPECT_EQ(Wnd().id, ids::kWindow);
    EXPECT_EQ(Wnd().visibleRows, 7);  // (300 - 180) / 20 + 1
    EXPECT_TRUE(Wnd().rows[6].edit.IsVisible());
    EXPECT_FALSE(Wnd().rows[7].edit.IsVisible());
    EXPECT_FALSE(Wnd().editor.modified);

    const int32_t before = EntryOfRow(0).priority;
    Click(Wnd().rows[0].up);
    EXPECT_EQ(EntryOfRow(0).priority, before + 1);
    EXPECT_EQ(EditText(Wnd().rows[0].edit), std::u16string(1, static_cast<char16_t>(u'0' + before + 1)));
    EXPECT_TRUE(Wnd().editor.modified);
    // The buttons work from the edit's text before it is committed.
    Retype(Wnd().rows[0].edit, u"40");
    Click(Wnd().rows[0].down);
    EXPECT_EQ(EntryOfRow(0).priority, 39);

    Enter(Wnd().rows[1].edit, u"0");
    EXPECT_EQ(EntryOfRow(1).priority, 0);
    EXPECT_TRUE(Wnd().rows[1].mask.IsVisible());  // greyed
    EXPECT_FALSE(Wnd().rows[1].down.IsEnabled());
    Enter(Wnd().rows[2].edit, u"250");  // clamped
    EXPECT_EQ(EntryOfRow(2).priority, 100);
    EXPECT_FALSE(Wnd().rows[2].up.IsEnabled());
    EXPECT_TRUE(Wnd().rows[2].down.IsEnabled());

    // Sort moves the hundred to the top.
    Click(Wnd().sort);
    EXPECT_EQ(EntryOfRow(0).priority, 100);
    // The filter buttons stop at all and at type 7.
    Click(Wnd().filterUp);
    EXPECT_EQ(Wnd().editor.filter, -1);
    for (int i = 0; i < 10; ++i) Click(Wnd().filterDown);
    EXPECT_EQ(Wnd().editor.filter, 7);
    for (int32_t row = 0; row < Wnd().visibleRows; ++row) EXPECT_EQ(EntryOfRow(row).type, 7);
    EXPECT_EQ(Wnd().scrollBar.max, static_cast<int32_t>(Wnd().editor.Filtered().size()));

    // Unsaved edits: the close icon asks first.
    hand_->Click(test_hand::CaptionIcon(Wnd(), vanta::kIconTypeClose));
    EXPECT_TRUE(IsStatusIconWndOpen());
    EXPECT_EQ(LastBox(), Text("GAME_STATUSICONWND_CLOSE_CONFIRM"));
    AnswerOk();
    EXPECT_FALSE(IsStatusIconWndOpen());
}

TEST_F(StatusIconWndTest, PresetsAreSavedLoadedAndDeletedByTheFileControls) {
    OpenStatusIconWnd();
    Click(Wnd().save);
    EXPECT_EQ(LastLog(), Text("GAME_STATUSICONWND_NAME_ERROR"));
    Enter(Wnd().rows[0].edit, u"77");
    const StatusIconEntry edited = EntryOfRow(0);
    Retype(Wnd().fileEdit, u"Boss");
    Click(Wnd().save);
    EXPECT_EQ(LastLog(), Text("GAME_STATUSICONWND_SAVE"));
    ASSERT_TRUE(fs::exists(Preset(0)));
    EXPECT_FALSE(Wnd().editor.modified);
    EXPECT_EQ(GetSlotStatusIconPreset(), 0);
    Retype(Wnd().fileEdit, u"Farm");
    Click(Wnd().save);
    ASSERT_TRUE(fs::exists(Preset(1)));
    EXPECT_FALSE(Wnd().fileUp.IsEnabled());
    EXPECT_TRUE(Wnd().fileDown.IsEnabled());
    Click(Wnd().fileDown);
    EXPECT_EQ(EditText(Wnd().fileEdit), u"Boss");
    EXPECT_TRUE(Wnd().fileUp.IsEnabled());

    // Load after an edit asks first; the answer loads the file.
    Click(Wnd().reset);  // nothing edited: reset at once
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    Enter(Wnd().rows[3].edit, u"5");
    Click(Wnd().load);
    EXPECT_EQ(LastBox(), Text("GAME_STATUSICONWND_LOAD_CONFIRM"));
    AnswerOk();
    EXPECT_EQ(EntryOfRow(0).word, edited.word);
    EXPECT_EQ(EntryOfRow(0).priority, 77);
    EXPECT_FALSE(Wnd().editor.modified);

    // Delete asks with the name; a name no slot holds is refused.
    Retype(Wnd().fileEdit, u"nobody");
    Click(Wnd().del);
    EXPECT_EQ(LastLog(), Text("GAME_STATUSICONWND_DEL_ERROR"));
    Retype(Wnd().fileEdit, u"Farm");
    Click(Wnd().del);
    EXPECT_EQ(LastBox(), u"Delete the preset Farm?");
    AnswerOk();
    EXPECT_FALSE(fs::exists(Preset(1)));
    EXPECT_EQ(LastLog(), Text("GAME_STATUSICONWND_DEL"));
    EXPECT_FALSE(Wnd().fileUp.IsEnabled());

    // Reopened, the window loads the slot's preset again.
    CloseStatusIconWnd();
    OpenStatusIconWnd();
    EXPECT_EQ(EditText(Wnd().fileEdit), u"Boss");
    EXPECT_EQ(EntryOfRow(0).priority, 77);
}

TEST_F(StatusIconWndTest, SizingKeepsWholeRowsAndTheFilterPopupSetsTheType) {
    OpenStatusIconWnd();
    int32_t w = 500, h = 331;
    Wnd().OnSizing(&w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 340);  // 180 + 8 rows of 20
    h = 900;
    Wnd().OnSizing(&w, &h);
    EXPECT_EQ(h, 560);
    Wnd().SetWindowPos(0, 0, 0, 360, 340, 0x2 | 0x4 | 0x10);
    EXPECT_EQ(Wnd().visibleRows, 9);
    EXPECT_TRUE(Wnd().rows[8].edit.IsVisible());
    EXPECT_EQ(Wnd().save.rect.top, 340 - 32);
    EXPECT_EQ(Wnd().fileEdit.rect.top, 340 - 60);

    // A press on the filter box opens the popup; its choice sets the type.
    const test_hand::At filterBox(Wnd(), platform::Point{60, 29});
    hand_->Click(filterBox);
    ASSERT_TRUE(Wnd().popupOpen);
    const CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    int32_t row = -1;
    for (int32_t r = 0; r < menu->itemCount; ++r) {
        if (menu->items[r].command == 9) row = r;  // the last type
    }
    hand_->Click(test_hand::PopupMenuRow(row));
    EXPECT_FALSE(Wnd().popupOpen);
    EXPECT_EQ(Wnd().editor.filter, 7);
    hand_->Click(filterBox);
    ASSERT_TRUE(Wnd().popupOpen);
    hand_->RightClick(test_hand::PopupMenuRow(0));  // cancelled: nothing chosen keeps the filter
    EXPECT_EQ(Wnd().editor.filter, 7);

    // The time toggle is kept for the slot.
    Click(Wnd().timeButton);
    EXPECT_EQ(GetSlotStatusIconTimePri(), 1);
    ResetStatusIconWndPosition();
    EXPECT_EQ(Wnd().rect.left, (1024 - 360) / 2);
    // Back to the layout's height: the window keeps its size for the next opening.
    Wnd().SetWindowPos(0, 0, 0, 360, 300, 0x2 | 0x4 | 0x10);
}

TEST_F(StatusIconWndTest, TheFileEditKeepsTypedNamesAndStartsEmptyWithoutAPreset) {
    OpenStatusIconWnd();
    Retype(Wnd().fileEdit, u"Boss");
    Click(Wnd().save);
    ASSERT_EQ(LastLog(), Text("GAME_STATUSICONWND_SAVE"));
    // A name no slot holds fails to load and stays as typed.
    Retype(Wnd().fileEdit, u"Bos");
    Click(Wnd().load);
    EXPECT_EQ(LastLog(), Text("GAME_STATUSICONWND_LOAD_ERROR"));
    EXPECT_EQ(EditText(Wnd().fileEdit), u"Bos");
    Retype(Wnd().fileEdit, u"Boss");
    Click(Wnd().load);
    EXPECT_EQ(EditText(Wnd().fileEdit), u"Boss");

    // Deleted, the preset is gone at the next opening: the name edit starts empty.
    Click(Wnd().del);
    AnswerOk();
    ASSERT_EQ(LastLog(), Text("GAME_STATUSICONWND_DEL"));
    CloseStatusIconWnd();
    OpenStatusIconWnd();
    EXPECT_EQ(EditText(Wnd().fileEdit), u"");
}

TEST_F(StatusIconWndTest, ASecondPressOnTheFilterBoxClosesItsPopup) {
    OpenStatusIconWnd();
    const test_hand::At filterBox(Wnd(), platform::Point{60, 29});
    hand_->Click(filterBox);
    ASSERT_TRUE(Wnd().popupOpen);
    hand_->Click(filterBox);
    EXPECT_FALSE(Wnd().popupOpen);
    EXPECT_FALSE(IsPopupMenuOpen());
    EXPECT_EQ(Wnd().editor.filter, -1);
    hand_->Click(filterBox);  // and the next one opens it again
    EXPECT_TRUE(Wnd().popupOpen);
}

}  // namespace
