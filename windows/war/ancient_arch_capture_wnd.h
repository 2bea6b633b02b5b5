#pragma once
// `CAArchCaptureWnd`: where the player picks the ancient arch capture to
// enter. A drop-down chooses the capture group; the list shows the group's
// captures, those the server allows in white, the others greyed; a row shows
// its difficulty and time limit. OK (or a double click on an allowed row)
// hands over to the visitor list; Cancel tells the server the player
// declined. One global window; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

class CAArchCaptureWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 8650;
    static constexpr int32_t kListId = 8651;
    static constexpr int32_t kTitleId = 8652;
    static constexpr int32_t kBarId = 8653;
    static constexpr int32_t kDropId = 8654;
    static constexpr int32_t kOkId = 8655;
    static constexpr int32_t kCancelId = 8656;
    static constexpr int32_t kDropMenuId = 10;

    static CAArchCaptureWnd& Instance();
    ~CAArchCaptureWnd() override;

    void RefreshCaptureList();
    void SelectGroup(int32_t index);
    void RestoreSelection();
    // The drop-down's group list: opens it, or closes it when open.
    void ToggleDropDown();
    // A group chosen from the drop-down (item id = group key + 1).
    void ChooseDropItem(int32_t itemId);
    void SelectRow(int32_t row);

    int32_t ShownGroup() const { return shownGroup_; }
    int32_t SelectedCapture() const { return selectedCapture_; }
    int32_t Rows() const { return list_.GetCount(); }
    std::u16string RowText(int32_t row) const;
    bool OkEnabled() const { return ok_.IsEnabled(); }
    std::u16string Title() const;
    vanta::Rect TitleRect() const { return title_.GetAbsRect(); }
    std::u16string Difficulty() const;
    std::u16string TimeLimit() const;
    bool DropOpen() const { return dropOpen_; }
    const std::vector<int32_t>& ShownCaptures() const { return captures_; }
    int32_t ListTop() const { return list_.top; }
    bool BarShown() const { return bar_.IsVisible() != 0; }
    vanta::Rect BarRect() const { return bar_.GetAbsRect(); }

    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

private:
    void Confirm();
    void CloseDropDown();
    // The wheel over the list's band scrolls its bar by one row a turn.
    void ScrollByWheel();

    vanta::CButton ok_, cancel_, drop_;
    vanta::CStatic title_, diffLabel_, diff_, limitLabel_, time_, minutes_;
    CScListBox list_;
    vanta::CScrollBar bar_;
    std::vector<int32_t> captures_;  // the shown group's capture ids, in row order
    bool dropOpen_ = false;
    int32_t shownGroup_ = -1;
    int32_t selectedCapture_ = -1;
    int32_t selectedRow_ = -1;
    int32_t lastTop_ = 0;
};

// Message 8102 in the normal world.
void OpenAArchCaptureWnd();
void CloseAArchCaptureWnd();
bool IsAArchCaptureWndOpen();
