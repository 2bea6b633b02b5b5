#pragma once
// The look change window's two extension windows. Each kind of kept look
// has 20 places; a ticket adds one. The extension window
// ("UI_LOOKCHGEXTEND_WND") lists the three kinds with the extensions left
// and asks for a face or hair colour extension, or a hair extension into the
// first empty hair place; when the character owns time-limited hairs,
// choosing hair hands over to the hair extension window
// ("UI_LOOKCHGHAIREXTEND_WND"), which lists the hair places (a time-limited
// hair made permanent, or a new place). Both open from the look change
// window and close with it. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/appearance/look_change_list.h"

inline constexpr int32_t kLookChgExtendCommand = 12525;
inline constexpr int32_t kLookChgExtendList = 12526;
inline constexpr int32_t kLookChgExtendOk = 12527;
inline constexpr int32_t kLookChgExtendCancel = 12528;
inline constexpr int32_t kLookChgHairExtendCommand = 12530;
inline constexpr int32_t kLookChgHairExtendFirstRow = 12531;  // 12531..12538
inline constexpr int32_t kLookChgHairExtendBar = 12539;
inline constexpr int32_t kLookChgHairExtendOk = 12540;
inline constexpr int32_t kLookChgHairExtendCancel = 12541;
inline constexpr int32_t kLookChgExtendAnswer = 12545;
inline constexpr int32_t kLookChgHairExtendRows = 8;

// One row of the hair extension list: a kept hair (enabled when its time
// is limited or over) or the row that adds a new place.
struct HairExtendRow {
    int32_t position = 0;  // in the hair list (0 the current look)
    bool add = false;
    bool enabled = false;
    uint32_t colour = 0xFFFFFFFF;
    int16_t id = -1;
    int16_t variant = -1;
};

struct HairExtendRows {
    std::vector<HairExtendRow> rows;
    // The scroll bar's range (0 .. rangeMax).
    int32_t rangeMax = 0;
};

// The rows from the hair list's second entry on, scrollTop entries skipped,
// at most eight: kept hairs, the first empty place as the add row (none when
// all 20 places are used), and an add row after the last hair when the list
// is not full and none was shown.
HairExtendRows BuildHairExtendRows(const LookChangeList& list, int32_t scrollTop);

class CLookChgExtendWnd : public CCtrlDialog {
public:
    static CLookChgExtendWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void OnClose() override;

    // OK, a double click or Enter on the list.
    void Confirm();
    void ForgetBox() { box_ = nullptr; }

    int32_t SelectedKind() const { return selectedKind_; }
    vanta::CListBox& List() { return list_; }
    const vanta::CStatic& LeftStatic(int32_t kind) const { return left_[static_cast<size_t>(kind)]; }
    const vanta::CButton& OkButton() const { return ok_; }

private:
    CMsgBoxAnswerRelay relay_;
    vanta::CListBox list_;
    std::array<vanta::CStatic, kLookKinds> left_;
    vanta::CButton ok_, cancel_;
    int32_t selectedKind_ = 0;
    int32_t confirmKind_ = 0;
    CBaseMsgBox* box_ = nullptr;
};

class CLookChgHairExtendWnd : public CCtrlDialog {
public:
    static CLookChgHairExtendWnd& Instance();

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
    // Chooses the row of the list (counted from the hair after the current
    // look); nothing unless it is one of the shown rows.
    void SelectRow(int32_t row);
    // Up (-1) or down (+1) one row, scrolling at the list's edges.
    void StepSelection(int32_t step);
    // OK: asks to extend the chosen place.
    void Confirm();
    void ForgetBox() { box_ = nullptr; }

    int32_t SelectedRow() const { return selectedRow_; }
    int32_t ScrollPos() const { return bar_.position; }
    const vanta::CStatic& NameStatic(int32_t i) const { return names_[static_cast<size_t>(i)]; }
    const vanta::CStatic& StateStatic(int32_t i) const { return states_[static_cast<size_t>(i)]; }
    const vanta::CButton& OkButton() const { return ok_; }

private:
    CMsgBoxAnswerRelay relay_;
    std::array<vanta::CStatic, kLookChgHairExtendRows> names_, states_;
    vanta::CScrollBar bar_;
    vanta::CButton ok_, cancel_;
    vanta::Rect listBg_{};
    int32_t selectedRow_ = 0;
    int32_t scrollTop_ = 0;
    uint8_t sex_ = 0;
    CBaseMsgBox* box_ = nullptr;
};

void OpenLookChgExtendWnd();
void CloseLookChgExtendWnd();
bool IsLookChgExtendWndOpen();
void OpenLookChgHairExtendWnd();
void CloseLookChgHairExtendWnd();
bool IsLookChgHairExtendWndOpen();
void RegisterLookChgExtendWindows();
