#pragma once
// The repair windows. `CRepairWnd` lists the items an NPC offers to repair
// (mode 0), to repair to the maximum (mode 1) or to reset the potential of
// (mode 2), six rows at a time; OK sends the chosen serial (a question
// first in mode 2). `CPetRepairWnd` lists the pets of the pet repair, sorted
// by state; a ready pet is sent, the others explain themselves.
// `CPetRepairSetWnd` shows the repair terms the server answers and takes the
// player's answer. Every close of the repair window ends the dialogue
// (5057). The lists live in `RepairState`. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/repair_state.h"

constexpr int32_t kRepairWndId = 1450, kRepairBarId = 1451, kRepairIconId = 1452;
constexpr int32_t kPetRepairWndId = 1453, kPetRepairBarId = 1454, kPetRepairSetWndId = 1455, kPetRepairIconId = 1456;
constexpr int32_t kRepairResetAnswer = 1460;

// A row icon: a left press or double click goes to the window at the
// window's point; the wheel goes to the window.
class CRepairIcon : public CItemIcon {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
};

class CRepairWnd : public CCtrlDialog {
public:
    struct RepairRow {
        int32_t key = -1;
        CRepairIcon icon;
        vanta::CStatic label;
        void Clear();
    };

    static CRepairWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnCancel() override;
    virtual void RefreshRows();

    // Shows the rows from the shown position; false when the map has no
    // entry there.
    bool FillRows();
    // A press (513) or double click (515) at a window point.
    void PressAt(uint32_t message, int32_t x, int32_t y);

    // What a test reads.
    const RepairRow& Row(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    int32_t Selected() const { return selected_; }
    int32_t ShownPosition() const { return shown_; }
    const vanta::CScrollBar& Bar() const { return bar_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }
    bool ResetQuestionOpen() const;
    // A row's top in window coordinates.
    static int32_t RowTop(int32_t i) { return 40 + 46 * i; }

private:
    // Tells the server once that the potential reset was not chosen (1530
    // with -1); a second call does nothing.
    void AnswerResetCancelled();

    std::array<RepairRow, repair::kRows> rows_;
    vanta::CScrollBar bar_;
    int32_t shown_ = -1;
    vanta::CButton ok_, cancel_;
    int32_t selected_ = -1;
    uint32_t resetSerial_ = 0;
    bool choiceAnswered_ = false;
    CMsgBox* resetBox_ = nullptr;
    CMsgBoxAnswerRelay relay_;
};

class CPetRepairWnd : public CCtrlDialog {
public:
    static CPetRepairWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnOK() override;
    void OnCancel() override;

    void RefreshRows();
    void PressAt(uint32_t message, int32_t x, int32_t y);
    // The choice is forgotten (the terms were accepted): the close sends -1.
    void ForgetChoice() { selected_ = -1; }

    int32_t Selected() const { return selected_; }
    int32_t FirstShown() const { return first_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }
    const CItemIcon& RowIcon(int32_t i) const { return icons_[static_cast<size_t>(i)]; }
    static int32_t RowTop(int32_t i) { return 28 + 46 * i; }

private:
    int32_t rangeCount_ = 0;
    int32_t selected_ = -1;
    int32_t first_ = 0;
    vanta::CScrollBar bar_;
    std::array<CItemIcon, repair::kRows> icons_;
    vanta::CButton ok_, cancel_;
};

class CPetRepairSetWnd : public CCtrlDialog {
public:
    static CPetRepairSetWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    void OnOK() override;
    void OnCancel() override;

    void LayoutButtons();
    void SetTerms(uint32_t key, std::u16string text);
    const std::u16string& Text() const { return text_; }
    uint32_t Key() const { return key_; }

private:
    // The one answer of the offer (4816): later calls do nothing.
    void Answer(uint8_t answer);

    vanta::CButton ok_, cancel_;
    std::u16string text_;
    uint32_t key_ = 0;
    bool answered_ = false;
};

void OpenRepairWnd(int32_t mode);
bool IsRepairWndOpen();
void CloseRepairWnd();
void OpenPetRepairWnd(uint32_t titleNumber);
bool IsPetRepairWndOpen();
void OpenPetRepairSetWnd(uint32_t key, const std::vector<uint16_t>& values);
bool IsPetRepairSetWndOpen();
// The close-all routine: the repair window, the terms and the pet list.
void CloseRepairWindows();
// The pet repair list message: the list is rebuilt and the window opened.
void SetPetRepairList(uint32_t titleNumber, const std::vector<uint32_t>& serials,
                      const std::vector<std::u16string>& names, const std::vector<uint32_t>& flags);
