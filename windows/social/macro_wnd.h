#pragma once
// The macro editing window (CMacroWnd): the current set's name, a button
// listing the other sets, a Ctrl tab and an Alt tab of 36 lines each shown
// seven at a time with their key labels, and the help icon's menu that resets
// the set to the defaults or deletes it. The rules (the rows a tab shows, set
// renaming and switching, what a drop writes into a line) are plain functions
// over the macro store that a test drives; the window holds the controls.
// The window's place is remembered for the run only. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kMacroWndRows = 7;
constexpr int32_t kMacroLinesPerTab = 36;

// One shown row: its key, the macro line it edits, and how its edit shows.
struct MacroRowView {
    char16_t key = 0;
    int32_t line = -1;
    bool editShown = true;
    bool editEnabled = true;
    uint32_t colour = 0xFFFFFFFF;
};
// The seven rows of a tab (0 Ctrl, 1 Alt) from a scroll position. On the Ctrl
// tab "V" has no edit, and "C" and "X" are greyed out while Ctrl + C copies
// (kSettings2EditCopy) or Ctrl + X cuts (kSettings2EditCut).
std::array<MacroRowView, kMacroWndRows> MacroWndRows(int32_t tab, int32_t scroll, uint32_t editFlags);

enum class MacroSetNameChange { Unchanged, Switched, Created, Refused };
// Enter in the name edit: an empty or unchanged name changes nothing; a
// listed set of that name becomes current and is loaded; another name saves
// the current lines and bars as a new set, which becomes current.
MacroSetNameChange ApplyMacroSetName(const std::u16string& typed);
// The set list's choice: the current lines are saved under the name in the
// name edit (when not empty), then the chosen set is selected.
bool SwitchMacroSet(const std::u16string& nameInEdit, int32_t index);
// The help menu's delete: the first other listed set becomes current, then
// the named set's file is deleted. False (nothing deleted) without another set.
bool DeleteMacroSet(const std::u16string& name);
// The text form a dropped item (44, 55: serial), skill (401: level << 16 |
// id), emotion (1833) or command (15224) gives a macro line; false for
// another drop or an unknown item.
bool MacroDropText(int32_t sender, int64_t payload, std::u16string* out);

// A macro line's edit: Enter keeps the line, Escape puts the kept one back.
class CMacroEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnKillFocus(vanta::CCtrlBase* next) override;
    int32_t line = -1;
};

// The set name's edit: Enter or Escape applies the name.
class CMacroNameEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKillFocus(vanta::CCtrlBase* next) override;
};

// The set list button; it also hears the reset and delete boxes' answers.
class CMacroListButton : public vanta::CButton {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

class CMacroWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 200;
    static constexpr int32_t kTabsId = 201;
    static constexpr int32_t kNameEditId = 202;
    static constexpr int32_t kFirstLabelId = 203;
    static constexpr int32_t kFirstEditId = 210;
    static constexpr int32_t kScrollBarId = 217;
    static constexpr int32_t kListButtonId = 218;
    static constexpr int32_t kMenuReset = 220;
    static constexpr int32_t kMenuDelete = 221;
    static constexpr int32_t kDeleteAnswer = 1161;
    static constexpr int32_t kResetAnswer = 1162;
    static constexpr int32_t kFirstSetCommand = 1140;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnButtonIcon(int32_t type) override;
    void OnClose() override;

    // Shows the current name and the rows of the selected tab.
    void Refresh();
    // A row's Enter: the edit's text becomes its line.
    void StoreRow(CMacroEdit& edit);
    // The help menu's answers and the boxes' OK.
    void AskReset();
    void AskDelete();

    CMacroNameEdit nameEdit;
    CMacroListButton listButton;
    CTabCtrl2 tabs;
    std::array<vanta::CStatic, kMacroWndRows> labels;
    std::array<CMacroEdit, kMacroWndRows> edits;
    vanta::CScrollBar scrollBar;

private:
    std::u16string tipList_, tipName_;
    int32_t shownScroll_ = -1;
    int32_t shownTab_ = -1;
};

void OpenMacroWnd();
void CloseMacroWnd();
void ToggleMacroWnd();
bool IsMacroWndOpen();
CMacroWnd* GetMacroWnd();
// Remembers a place for the next opening (negative values keep the old
// one) and moves an open window there.
void SetMacroWndPos(int32_t x, int32_t y);
// Centres the open window, or forgets the remembered place.
void ResetMacroWndPos();
// Refreshes the open window (a set was loaded).
void RefreshMacroWnd();
void RegisterMacroWnd();
