#pragma once
// The golem search window `CGolemListWnd` over `GolemSearchList`: eleven rows
// of golems (name, category, comment) with a check box each, the look-up edit
// for a comment or item search, the hit buttons and the category header; a
// double click or the row's menu asks to visit the golem (6140). The item
// name choice list `CSearchListWnd` offers the items whose names contain the
// typed text. The golem menu's one entry ("GAME_GOLEM_MENU_LIST_0", command
// 1303). Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/menu_texts.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/social/sort_button.h"

constexpr int32_t kGolemListMenuCommand = 1303;

void BuildGolemListMenu();
const MenuTexts& GetGolemListMenu();

// Enter searches: a comment search by the pressed search type, else an item
// search by name.
class CGolemLookUpEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CGolemListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = 11;
    static constexpr int32_t kRowFirst = 1304;
    static constexpr int32_t kCheckFirst = 1325;
    static constexpr int32_t kCategoryHeader = 1346;
    static constexpr int32_t kLookUpEdit = 1349;
    static constexpr int32_t kPreviousHit = 1350;
    static constexpr int32_t kNextHit = 1351;
    static constexpr int32_t kCommentType = 1352;
    static constexpr int32_t kItemType = 1353;

    static CGolemListWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void FillRows();
    void SetRow(int32_t row, const struct GolemSearchEntry* entry);
    // The index of the first pressed search type button (2 when none).
    int32_t SearchType() const;
    // What Enter in the look-up edit does with its text.
    void Search(const std::u16string& text);
    // The row under a point relative to the window (-1 for none).
    int32_t RowAt(int32_t x, int32_t y) const;
    void VisitRow(int32_t row);

    int32_t RowGolem(int32_t row) const { return rowGolem_[static_cast<size_t>(row)]; }
    const vanta::CStatic& RowName(int32_t row) const { return rows_[static_cast<size_t>(row)].name; }
    const vanta::CStatic& RowCategory(int32_t row) const { return rows_[static_cast<size_t>(row)].category; }
    const vanta::CStatic& RowComment(int32_t row) const { return rows_[static_cast<size_t>(row)].comment; }
    vanta::CButton& RowCheck(int32_t row) { return rows_[static_cast<size_t>(row)].check; }
    vanta::CButton& TypeButton(int32_t i) { return i == 0 ? commentType_ : itemType_; }
    CGolemLookUpEdit& LookUp() { return lookUp_; }
    vanta::CScrollBar& ScrollBar() { return bar_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;

private:
    struct Row {
        vanta::CButton check;
        vanta::CStatic name, category, comment;
    };
    std::array<Row, kRows> rows_;
    std::array<int32_t, kRows> rowGolem_{};
    std::array<CSortButton, 3> headers_;
    vanta::CScrollBar bar_;
    CGolemLookUpEdit lookUp_;
    vanta::CButton next_, previous_, commentType_, itemType_;
    int32_t lastScroll_ = 0;
};

class CSearchListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kListBox = 1371;

    static CSearchListWnd& Instance();
    void Fill();
    vanta::CListBox& List() { return list_; }
    const std::u16string& Text() const { return text_; }
    void SetSearchText(const std::u16string& text) { text_ = text; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void OnOK() override;
    void OnCancel() override;

private:
    vanta::CListBox list_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar bar_;
    std::u16string text_;
    std::vector<int32_t> results_;
};

// 6372: opens the window (or brings it forward) with the type mask.
void OpenGolemListWnd(uint32_t typeMask);
void CloseGolemListWnd();
bool IsGolemListWndOpen();
void OpenSearchListWnd(const std::u16string& text);
void CloseSearchListWnd();
bool IsSearchListWndOpen();
// Empties the list and closes the search window (the game's teardown).
void ResetGolemSearch();
// The search window's rows follow the list (nothing while it is closed).
void RefreshGolemListWnd();
// 6382 while the window is open: the no-match box or the matches first.
void EndGolemItemSearch();
// The windows in the close-all lists.
void RegisterGolemSearchWindows();
