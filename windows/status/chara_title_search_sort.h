#pragma once
// The title book's search window ("UI_CHARATITLESEARCH_WND": one row of
// edit, search and reset per list, three in composing mode and one in
// battle mode) and sort window ("UI_CHARATITLESORT_WND": the 27 orders of
// the battle list). Both belong to the title manager and stay open until
// closed by the player, by the sort button or by the title book.
#include <array>
#include <cstdint>

#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"

class CCharaTitleSearchWnd : public CCtrlDialog {
public:
    // A search edit: every change of its text, typed, deleted or set, updates
    // the window's buttons.
    class CTitleSearchEdit : public vanta::CEditLine {
    public:
        int32_t SetText(const char16_t* text) override;
        void InputChar(const char16_t* text) override;
        void InsertText(const char16_t* text) override;
        void DeleteBack() override;
        void DeleteForward() override;
        void DeleteSelection() override;
        void Clear() override;

    private:
        void ButtonsAfterChange(const std::u16string& before);
    };
    static CCharaTitleSearchWnd& Instance();
    ~CCharaTitleSearchWnd() override;
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void Draw() override;
    void UpdateButtons();

    int32_t mode = 0;
    CTitleSearchEdit& Edit(int32_t row) { return edits_[static_cast<size_t>(row)]; }
    vanta::CButton& SearchButton(int32_t row) { return search_[static_cast<size_t>(row)]; }
    vanta::CButton& ResetButton(int32_t row) { return reset_[static_cast<size_t>(row)]; }

private:
    int32_t Rows() const { return mode == 1 ? 3 : 1; }
    std::array<vanta::CStatic, 3> tags_;
    std::array<CTitleSearchEdit, 3> edits_;
    std::array<vanta::CButton, 3> search_;
    std::array<vanta::CButton, 3> reset_;
};

class CCharaTitleSortWnd : public CCtrlDialog {
public:
    static CCharaTitleSortWnd& Instance();
    ~CCharaTitleSortWnd() override;
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t Update() override;
    vanta::CListBox& List() { return list_; }

private:
    vanta::CListBox list_;
    vanta::CScrollBar bar_;
    vanta::CButton sort_;
    int32_t lastSyncedTop_ = 0;
};

void OpenCharaTitleSearchWnd(int32_t mode);
void OpenCharaTitleSortWnd();
void CloseCharaTitleSearchWnd();
void CloseCharaTitleSortWnd();
