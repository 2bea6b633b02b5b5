#pragma once
// The story-field room the player is in (`CStoryFieldRoomWnd`,
// "UI_STORYFIELD_ROOM_WND"): the story the room plays (name, place, time,
// difficulty, description, map picture, cast faces, rewards) above, the
// members with job, levels and ready state below. The leader starts the
// story, edits the room and kicks members; the others switch their ready
// state; anyone leaves through the close box and asks a member to be a
// friend. The story half can be folded away (the caption's extra icon) and
// the member list folded. It reads the room manager and is refreshed by the
// group messages. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/social/sort_button.h"
#include "windows/war/story_details.h"

inline constexpr int32_t kStoryRoomId = 18200;
inline constexpr int32_t kStoryRoomEdit = 18201;
inline constexpr int32_t kStoryRoomFold = 18238;
inline constexpr int32_t kStoryRoomFaceTip = 18203;  // 18203..18210
inline constexpr int32_t kStoryRoomMemberPopup = 909;  // + member slot
inline constexpr int32_t kStoryRoomKickItem = 8442;
inline constexpr int32_t kStoryRoomFriendItem = 14100;
inline constexpr int32_t kStoryRoomKickAnswer = 8445;
inline constexpr int32_t kStoryRoomLeaveAnswer = 16320;
inline constexpr int32_t kStoryRoomCloseIcon = 20;
inline constexpr int32_t kStoryRoomCompactIcon = 9;

class CStoryFieldRoomWnd : public CCtrlDialog {
public:
    static CStoryFieldRoomWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void OnOK() override;
    void OnCancel() override;
    void Draw() override;
    void OnClose() override;

    // Rebuilds everything from the room manager.
    void Refresh();
    void FillMembers();
    void ApplyLayout();
    void SetCompact(bool on);
    bool Compact() const { return compact_; }
    bool MembersShown() const { return membersShown_; }
    // The member slot shown in a row, or -1.
    int32_t SlotOfRow(int32_t row) const { return rowSlots_[static_cast<size_t>(row)]; }
    // The texts of the pop-up items the member's row would offer (empty: no menu).
    std::array<int32_t, 3> PopupCommands(int32_t slot) const;
    void ReleasePictures() { details.pictures.Release(); }
    void ReloadPictures() { details.pictures.Reload(); }

    vanta::CButton okButton, cancelButton, editButton, foldButton;
    vanta::CTabCtrl difficultyTab;
    std::array<vanta::CStatic, 3> tags, infos;
    vanta::CStatic memberTitle;
    StoryDetailsPanel details;
    std::array<CSortButton, 4> headers;
    std::array<std::array<vanta::CStatic, 4>, CStoryFieldRoomMng::kSlots> memberCells;
    std::array<vanta::CPicBox, CStoryFieldRoomMng::kSlots> states;

private:
    void MakeMemberRows();
    void ShowMemberMenu(int32_t slot, int32_t x, int32_t y);

    CMsgBoxAnswerRelay relay_;
    std::array<PopupMenuItem, 3> popupItems_{};
    std::array<std::u16string, 2> popupTexts_;
    std::array<int32_t, CStoryFieldRoomMng::kSlots> rowSlots_{};
    vanta::Rect base_{};
    std::array<vanta::Rect, 4> columns_{};
    std::array<vanta::Rect, 4> memberFrames_{};
    vanta::Rect memberTitleBox_{}, foldBox_{}, stateBox_{};
    std::array<vanta::Rect, 4> headerBoxes_{};
    int32_t addy_ = 0, membery_ = 0, rowStep_ = 18, compactFrameHeight_ = 22;
    bool compact_ = false;
    bool membersShown_ = true;
    uint8_t kickSlot_ = 0;
    uint32_t kickCharaId_ = 0;
    int32_t wheel_ = 0;
    vanta::Point wheelAt_{};
};

void OpenStoryFieldRoomWnd();
void CloseStoryFieldRoomWnd();
bool IsStoryFieldRoomWndOpen();
// Refreshes the room window when it is open.
void RefreshStoryFieldRoomWnd();
// The unit setting window for the room's story (owner mode 2): the room
// window waits disabled; an applied formation becomes the entry's and the
// room window is refreshed, an undone one only gives the window back.
// Nothing opens without an open room window and a known story.
void OpenStoryFieldRoomUnitSetting();
// Registers the close-all entries of the room and edit windows (the room
// window keeps a ready member from acting: busy code 40).
void RegisterStoryFieldRoomWindows();
