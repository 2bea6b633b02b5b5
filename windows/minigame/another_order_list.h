#pragma once
// The another-world order list window ("GAME_ANOTHERORDERLISTWND_TITLE"):
// the group that forms before an another-world capture. It shows the chosen
// capture (category and title), up to eight members with their ready marks
// and the leader's mark, and the group's unit order (three rows of three
// units). The leader chooses the capture (the capture window), starts the
// capture once everybody is ready and can remove a member through a popup
// menu; members mark themselves ready; anybody leaves. The group lives in
// the group record (another_world.h, filled by the group messages); the
// window shows it and sends the requests. One global object, main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kAnotherOrderListWndId = 17700;
inline constexpr int32_t kAnotherOrderCaptureId = 17701;
inline constexpr int32_t kAnotherOrderMemberId = 17702;  // + 0..7
inline constexpr int32_t kAnotherOrderUnitId = 17710;
inline constexpr int32_t kAnotherOrderOkId = 17711;
inline constexpr int32_t kAnotherOrderExitId = 17712;
inline constexpr int32_t kAnotherOrderHelpId = 17713;
inline constexpr int32_t kAnotherOrderUnitIconId = 16603;  // + 3 x row + slot
inline constexpr int32_t kAnotherOrderMenuId = 10;
inline constexpr int32_t kAnotherOrderMembers = 8;
inline constexpr int32_t kAnotherOrderUnits = 9;

class CAnotherOrderListWnd : public CCtrlDialog {
public:
    // A unit slot: the own partner or pet of the slot's serial; a row's
    // first slot names the row's leader in its tooltip.
    class CUnitIcon : public CItemIcon {
    public:
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
        int32_t slot = 0;
        std::u16string leaderTip;
    };

    static CAnotherOrderListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    // Shows the group record afresh.
    void UpdateSelection();

    // What the window shows, for tests and the gallery.
    const vanta::CStatic& Member(int32_t k) const { return members_[static_cast<size_t>(k)]; }
    const vanta::CStatic& Category() const { return category_; }
    const vanta::CStatic& Capture() const { return capture_; }
    const vanta::CStatic& TagMember() const { return tagMember_; }
    vanta::CButton& CaptureButton() { return captureButton_; }
    vanta::CButton& OkButton() { return ok_; }
    vanta::CButton& UnitButton() { return unit_; }
    vanta::CButton& ExitButton() { return exit_; }
    CUnitIcon& UnitIcon(int32_t k) { return units_[static_cast<size_t>(k)]; }
    const vanta::CStatic& UnitLabel(int32_t row) const { return unitLabels_[static_cast<size_t>(row)]; }
    bool PopupOpen() const { return popupOpen_; }
    int32_t PopupMember() const { return popupMember_; }
    // The first picture of the OK button (it follows the mode and the own
    // ready mark).
    int32_t OkImage() const { return okImage_; }
    // A member static's rectangle (window coordinates).
    vanta::Rect MemberRect(int32_t k) const;

private:
    int32_t Kind() const;
    void ClosePopup();
    void SetButtonImages();

    vanta::CButton captureButton_, unit_, ok_, exit_, help_;
    vanta::CStatic category_, capture_, tagMember_;
    std::array<vanta::CStatic, kAnotherOrderMembers> members_;
    std::array<vanta::CStatic, 3> unitLabels_;
    std::array<CUnitIcon, kAnotherOrderUnits> units_;
    std::array<vanta::Rect, 3> leaderPictures_{};
    std::array<vanta::Rect, 3> separators_{};
    vanta::Rect separatorH_{}, listFrame_{};
    int32_t memberAddx_ = 0;
    int32_t okImage_ = 0;
    bool popupOpen_ = false;
    int32_t popupMember_ = -1;
    std::u16string popupText_;
    std::array<PopupMenuItem, 2> popupItems_{};
};

// Message 8102 in the another world (after its capture mode is stored).
void OpenAnotherOrderListWnd();
void CloseAnotherOrderListWnd();
bool IsAnotherOrderListWndOpen();
// The group messages' refresh: UpdateSelection when the window is open.
void RefreshAnotherOrderList();
