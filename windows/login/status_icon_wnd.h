#pragma once
// The status-icon priority editor's window: twenty rows of a state's
// picture, name, priority edit and up/down buttons over the filtered table,
// a type filter with its popup, the time-priority toggle, the scroll bar,
// and the preset file controls (name edit, previous/next named preset,
// reset, save, load, delete, sort). The table and presets work through
// CStatusIconEditor.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/login/status_icon_editor.h"
#include "windows/social/sort_button.h"
#include "windows/status/state_list_box.h"

namespace status_icon_ids {
constexpr int32_t kWindow = 16100;
constexpr int32_t kFirstEdit = 16101;
constexpr int32_t kFirstUp = 16121;
constexpr int32_t kFirstDown = 16141;
constexpr int32_t kFileUp = 16161;
constexpr int32_t kFileDown = 16162;
constexpr int32_t kReset = 16163;
constexpr int32_t kSave = 16164;
constexpr int32_t kLoad = 16165;
constexpr int32_t kDelete = 16166;
constexpr int32_t kSort = 16167;
constexpr int32_t kLoadAnswer = 16168;
constexpr int32_t kResetAnswer = 16169;
constexpr int32_t kCloseAnswer = 16170;
constexpr int32_t kFilterUp = 16172;
constexpr int32_t kFilterDown = 16173;
constexpr int32_t kTime = 16175;
constexpr int32_t kPopupReply = 10;
constexpr int32_t kRows = 20;
}  // namespace status_icon_ids

class CStatusIconWnd : public CCtrlDialog {
public:
    // The priority edit: Enter, Escape and the loss of focus commit its row.
    class CPriorityEdit : public CNumRtnEdit {
    public:
        void OnKillFocus(vanta::CCtrlBase* next) override;
    };
    // Greys a row whose state is hidden (priority 0).
    class CMask : public vanta::CCtrl {
    public:
        void Draw() override;
    };
    // The owner of the window's message boxes: their answers go to the window.
    class CAnswerRelay : public vanta::CCtrl {
    public:
        int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    };
    struct Row {
        CStateListBox icon;
        vanta::CStatic name;
        CPriorityEdit edit;
        vanta::CButton up, down;
        CMask mask;
    };

    static CStatusIconWnd& Instance();
    CStatusIconWnd();
    ~CStatusIconWnd() override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    void BuildFilteredList();
    void RefreshRows();
    void UpdatePresetButtons();
    void LayoutForHeight(int32_t height);
    void ToggleFilterPopup();
    std::u16string FileName() const;

    CStatusIconEditor editor;
    std::array<Row, status_icon_ids::kRows> rows;
    std::array<CSortButton, 3> headers;
    vanta::CButton filterUp, filterDown, timeButton;
    vanta::CButton fileUp, fileDown, reset, save, load, del, sort;
    vanta::CStatic timeText, fileText;
    vanta::CEditLine fileEdit;
    vanta::CScrollBar scrollBar;
    int32_t visibleRows = 0;
    int32_t lastScrollPos = 0;
    bool popupOpen = false;
    int32_t minHeight = 0, maxHeight = 0, minWidth = 0, maxWidth = 0, rowPitch = 20;

private:
    struct FileControl {
        vanta::CCtrlBase* ctrl;
        const char16_t* part;
        int32_t fromBottom;
    };
    void CreateRows();
    void CreateFileControls();
    void ReadLayoutValues();
    void AskThenAnswer(const std::u16string& text, int32_t answerId);
    void AnswerBox(int32_t answer);
    void ChoosePopupItem(int32_t item);
    void CommitEdit(int32_t row);
    // The table entry of a visible row, -1 when the row shows none.
    int32_t EntryOfRow(int32_t row) const;
    vanta::Rect FilterBox() const;

    bool OverFilterBox() const;

    CAnswerRelay relay_;
    // Set when a press on the filter box has just cancelled the open popup
    // (the desktop cancels it before the press reaches the window), so that
    // the same press does not open it again; cleared every frame.
    bool filterPressClosedPopup_ = false;
    std::vector<FileControl> fileControls_;
};

void OpenStatusIconWnd();
void CloseStatusIconWnd();
void ToggleStatusIconWnd();
bool IsStatusIconWndOpen();
void ResetStatusIconWndPosition();
// Registers the routines above with the shell by name.
void RegisterStatusIconWnd();
