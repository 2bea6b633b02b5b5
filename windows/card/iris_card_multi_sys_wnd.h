#pragma once
// The iris card multi system panel ("UI_IRISMULTISYS_WND"): slides out of
// the replacement window's right edge and asks the server to set several
// cards at once. Simple mode (0): a category and a setting name from the
// simple setting table, then an ability vector the carried cards give or one
// of the seven elements (7630). Combination mode (1): the combinations that
// hold the card of a slot, their four member cards and whether each is at
// hand (7632). Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/card/iris_card_images.h"
#include "windows/card/iris_card_replace_model.h"

class CIrisCardMultiSysWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10250;
    static constexpr int32_t kDropFirst = 10260, kListId = 10265, kBarId = 10262;
    static constexpr int32_t kSetBtn = 10263, kCloseBtn = 10264, kPrevBtn = 10270, kNextBtn = 10271;
    static constexpr int32_t kBoxId = 10251;
    enum SlideState : uint8_t { kClosing = 0, kOpen = 1, kOpening = 2, kClosed = 3 };
    static CIrisCardMultiSysWnd& Instance();

    bool IsOpen() const { return IsCreated() && slide_ == kOpen; }
    uint8_t Mode() const { return mode_; }
    uint8_t Slide() const { return slide_; }
    void StartClose();
    void Refresh();
    // Runs the slide until it is open or gone (as the frames would).
    void FinishSlide();

    // ---- simple mode ----
    void SelectCategory(int32_t index, int32_t level);
    int32_t ListCount() const { return list_.GetCount(); }
    void SelectListRow(int32_t row);
    bool ElementMode() const { return elementMode_; }
    int32_t ListTop() const { return list_.top; }
    int32_t BarPosition() const { return bar_.position; }
    // ---- combination mode ----
    int32_t CandidateCount() const { return static_cast<int32_t>(candidates_.size()); }
    int32_t CandidateIndex() const { return candidateIndex_; }
    const std::vector<IrisComboMember>& Members() const { return members_; }
    const vanta::CStatic& ComboName() const { return comboName_; }
    const vanta::CButton& SetButton() const { return set_; }
    bool Asking() const { return box_ != nullptr && IsMsgBoxOpen(box_); }
    void AnswerBox(bool ok);

    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    // The rows scroll with the frame's wheel over them (Update), not with the
    // wheel message that the focused list would take wherever the pointer is.
    class RowList : public CScListBox {
    public:
        int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 1; }
    };
    void Animate();
    void FollowListWheel();
    void RefreshSimple();
    void RefreshCombination();
    void ShowCategoryMenu(int32_t level);
    void Ask(const char* key, bool okCancel);
    void SendSimple();
    void SendCombination();
    vanta::Rect Part(const char16_t* part, const vanta::Rect& fallback) const;

    uint8_t mode_ = 0;
    uint8_t slide_ = kClosed;
    vanta::Rect base_{};
    int32_t width_ = 32;
    int32_t replaceLeft_ = 0, replaceTop_ = 0;
    uint32_t lastAnimateMs_ = 0;
    bool firstShown_ = false;

    vanta::CStatic simpleTag_, abilityTag_, comboTitle_, comboName_, comboAbility_, comboLevel_;
    std::array<vanta::CStatic, 2> categoryText_;
    std::array<vanta::CButton, 2> drops_;
    RowList list_;
    vanta::CScrollBar bar_;
    int32_t lastBar_ = 0;
    std::array<vanta::CButton, 2> change_;
    vanta::CButton set_, close_;
    CMsgBoxAnswerRelay relay_;
    CMsgBox* box_ = nullptr;
    bool warningBox_ = false;

    bool menuOpen_ = false;
    int32_t menuLevel_ = -1;
    std::vector<std::u16string> menuTexts_;
    std::vector<PopupMenuItem> menuItems_;
    int32_t category_ = -1, name_ = -1, selection_ = -1;
    std::u16string categoryName_, settingName_;
    bool elementMode_ = false;
    std::vector<std::u16string> listNames_;

    std::vector<int32_t> candidates_;
    int32_t candidateIndex_ = 0;
    std::vector<IrisComboMember> members_;
    std::vector<IrisCardImages> memberImages_;
};

// From the replacement window: BTN_SIMPLE (mode 0) or a slot's set button
// (mode 1, the slot); a panel of the other mode slides shut first.
void OpenIrisCardMultiSysFromReplace(int32_t mode, int32_t slot);
void OpenIrisCardMultiSysWnd(int32_t mode);
void CloseIrisCardMultiSysWnd();
// Message 7621 of a context: context 0 closes the panel and, for a request
// of the panel, plays the effects of the slots it changed.
void IrisMultiSysSlotState(int32_t context);
// A failed or refused multi system request: pending and the replacement
// window's waiting are cleared.
void IrisMultiSysRequestFailed();
