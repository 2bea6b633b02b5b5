#pragma once
// The Iris card selection window ("UI_CARDSELECT_WND", "CardSelectWin"):
// the server offers owned Iris cards (game message 1529 of kind 0); the
// window lists them by name, shows the selected card's large picture and
// frame, and answers with 1530: the chosen value on OK (or a double click,
// or Enter in the list), -1 on Cancel or the caption's close icon. Main
// thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/card/iris_card_images.h"

// The offered values of the last question (1529 of kind 0) and its title.
struct CardChoiceList {
    std::u16string title;
    std::vector<uint32_t> values;  // at most 100
    uint32_t question = 0;         // counts the questions received
};
CardChoiceList& GetCardChoiceList();
// A new question: the title and the values replace the old ones.
void SetCardChoiceList(const std::u16string& title, const std::vector<uint32_t>& values);

class CCardSelectWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10450;
    static constexpr int32_t kListId = 10451;
    static constexpr int32_t kBarId = 10452;
    static CCardSelectWnd& Instance();

    // Rebuilds the rows from the choice list, keeping the selected row.
    void FillList();
    // The value OK sends: -1 until a row of the current question resolves.
    int64_t ChosenValue() const { return chosen_; }
    int32_t Rows() const { return list_.GetCount(); }
    const vanta::CListBox& List() const { return list_; }
    void SelectRow(int32_t row);
    bool ScrollBarShown() const { return barShown_; }
    const IrisCardImages& Images() const { return images_; }

    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;
    int32_t OnButtonIcon(int32_t icon) override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    void ReloadTextures();
    void ReleaseTextures();

private:
    void ShowSelected();
    void Answer(int64_t value);

    vanta::CButton ok_, cancel_;
    CScListBox list_;
    vanta::CScrollBar bar_;
    IrisCardImages images_;
    vanta::Rect pictureBox_{};
    int64_t chosen_ = -1;
    uint32_t question_ = 0;
    int32_t lastSelection_ = 0;
    int32_t lastTop_ = 0;
    bool barShown_ = false;
    bool answered_ = false;
};

void OpenCardSelectWnd();
// Destroys the window without an answer (the close-all routines).
void CloseCardSelectWnd();
bool IsCardSelectWndOpen();
