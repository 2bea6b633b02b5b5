#pragma once
// The look change window ("UI_LOOKCHANGE_WND", "LookChangeWin"): the looks
// the server keeps for the own character (faces, hair styles with their
// variants, hair colours; LookChangeList) in three tabs of nine rows, the
// chosen and the current look side by side, the places each kind uses, and
// a live preview of the own character wearing the choice: window character
// 320018 seen through the window's own camera in a render target of its own
// (the frame's look change preview), on its small stage. OK asks and sends
// the server indexes of the chosen looks (692); the server's answer (693)
// closes it. The server opens it with the lists (691). Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/framework/window_preview_panel.h"
#include "windows/appearance/look_change_list.h"

inline constexpr int32_t kLookChangeCommand = 12500;
inline constexpr int32_t kLookChangeZoomIn = 12501;
inline constexpr int32_t kLookChangeZoomOut = 12502;
inline constexpr int32_t kLookChangeMotion = 12503;
inline constexpr int32_t kLookChangeReset = 12504;
inline constexpr int32_t kLookChangeTab = 12505;
inline constexpr int32_t kLookChangeBar = 12506;
inline constexpr int32_t kLookChangeFirstRow = 12507;  // 12507..12515
inline constexpr int32_t kLookChangeFirstValue = 12516;  // 12516..12518
inline constexpr int32_t kLookChangeHelp = 12519;
inline constexpr int32_t kLookChangeExtend = 12520;
inline constexpr int32_t kLookChangeOk = 12521;
inline constexpr int32_t kLookChangeCancel = 12522;
inline constexpr int32_t kLookChangeConfirmAnswer = 12523;
inline constexpr int32_t kLookChangeExtendAnswer = 12545;
inline constexpr int32_t kLookChangeRows = 9;
inline constexpr int32_t kLookChangePreviewChara = 320018;
inline constexpr int32_t kLookChangeMotionCount = 17;

struct ChosenLook {
    int16_t id = -1;
    int16_t variant = -1;
};

class CLookChangeWnd : public CCtrlDialog {
public:
    static CLookChangeWnd& Instance();
    CLookChangeWnd();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    void RefreshList();
    // Chooses the row of the shown tab (rows count from the scroll top's
    // first entry); true when the preview must be redone.
    bool SelectRow(int32_t row);
    // The arrow keys: up (-1) or down (+1) one entry of the shown tab, the
    // list scrolled to keep it in sight.
    void StepSelection(int32_t step);
    void RefreshPreview();
    // OK: asks to apply the choice.
    void ShowConfirm();
    // Cancel: back to the current look.
    void CancelChoice();
    // The kinds left at "keep" follow the own look (message 528).
    void ResetUnchangedLooks();
    void ForgetMsgBoxes();
    void SelectTab(int32_t tab);
    // The extension error boxes: 0 no place left to extend, 1 the ticket is
    // missing (an offer of the cash shop), 2 the ticket notice.
    void ShowExtendError(int32_t kind);
    // Once the cash shop opened after a missing ticket's offer: which ticket
    // to buy there (an OK box), once.
    void ShowTicketNotice();
    int32_t ErrorState() const { return errorState_; }

    int32_t CurrentTab() const { return currentTab_; }
    int32_t Selection(int32_t kind) const { return selection_[static_cast<size_t>(kind)]; }
    const ChosenLook& Chosen(int32_t kind) const { return chosen_[static_cast<size_t>(kind)]; }
    const vanta::CStatic& RowStatic(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    const vanta::CStatic& ValueStatic(int32_t k) const { return values_[static_cast<size_t>(k)]; }
    const vanta::CStatic& UsedStatic(int32_t k) const { return usedValues_[static_cast<size_t>(k)]; }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CButton& CancelButton() const { return cancel_; }
    int32_t MotionIndex() const { return motionIndex_; }
    // The motion the preview character plays now.
    int32_t CurrentMotion() const;
    CWindowPreviewPanel& Preview() { return preview_; }
    // The preview's area in the window's client coordinates.
    const vanta::Rect& PreviewRect() const { return render_; }
    // A point of the screen over the preview area.
    bool OverPreview(int32_t screenX, int32_t screenY) const;
    // The wheel's zoom over the preview: only while this window is active
    // and the cursor over the area. True when taken.
    bool WheelPreview(int32_t delta, int32_t screenX, int32_t screenY, float seconds);

private:
    void ShowCurrentLook();
    ChosenLook OwnLook(int32_t kind) const;
    std::u16string LookName(int32_t kind, const ChosenLook& look) const;
    void PlayMotion();

    void SetUpPreviewCamera();

    CMsgBoxAnswerRelay relay_;
    CWindowPreviewPanel preview_;
    vanta::Rect render_{};
    vanta::CButton zoomIn_, zoomOut_, motion_, reset_, ok_, cancel_, help_, extend_;
    vanta::CPicBox picHelp_;
    vanta::CTabCtrl tabs_;
    vanta::CScrollBar bar_;
    std::array<vanta::CStatic, kLookChangeRows> rows_;
    vanta::CStatic text_, selectTag_, extendTag_;
    std::array<vanta::CStatic, kLookKinds> labels_, values_, usedLabels_, usedValues_;
    vanta::Rect listBg_{}, selectFrame_{}, extendFrame_{};
    vanta::ImageRecord lineAcross_{}, lineDown_{};  // the separator sprites
    int32_t currentTab_ = 0;
    std::array<int32_t, kLookKinds> selection_{}, scrollTop_{};
    std::array<ChosenLook, kLookKinds> chosen_{};
    std::array<uint8_t, kLookKinds> chosenIndex_ = {255, 255, 255};
    int32_t sex_ = 0;
    int32_t motionIndex_ = 0;
    int32_t errorState_ = -1;
    int32_t lastBarPos_ = 0;
    CBaseMsgBox* confirmBox_ = nullptr;
    CBaseMsgBox* extendBox_ = nullptr;
};

// A kept hair's name: its style and variant names for the sex, else the
// style's name.
std::u16string LookChangeHairName(int16_t style, int16_t variant, int32_t sex);
// What a hair's tooltip adds: the expired note for a time that is over, the
// days, hours and minutes left for a limited one, nothing otherwise.
std::u16string LookChangeHairTimeText(const LookChangeEntry& entry, uint32_t nowTick);
// The selection step of an arrow key in the look change lists: up and left
// -1, down and right +1, 0 for other keys. Flags are the key message's
// (OnKeyDown's third argument): a held key's repeats step nothing (0), so
// a press steps once.
int32_t LookChangeArrowStep(uint32_t key, uint32_t flags);

void OpenLookChangeWnd();
void CloseLookChangeWnd();
bool IsLookChangeWndOpen();
void RegisterLookChangeWindow();
