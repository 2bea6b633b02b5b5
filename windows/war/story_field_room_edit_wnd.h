#pragma once
// The story-field room form (`CStoryFieldRoomEditWnd`,
// "UI_STORYFIELD_ROOMEDIT_WND"): create mode from the room list, edit mode
// for the leader from the room window. The player picks a story of the
// chapter and its difficulty, reads its details and enters the title, an
// optional password, a comment and the member limit; OK sends the create
// (9180) or update (9212) request and fills the pending room, and the
// server's answer closes the form. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/partner/partner_protect_room_set.h"
#include "windows/war/story_details.h"

inline constexpr int32_t kStoryRoomEditId = 18150;
inline constexpr int32_t kStoryRoomEditPassword = 18151;
inline constexpr int32_t kStoryRoomEditLimit = 18152;
inline constexpr int32_t kStoryRoomEditNormal = 18153;
inline constexpr int32_t kStoryRoomEditHard = 18154;
inline constexpr int32_t kStoryRoomEditFaceTip = 18155;  // 18155..18162
inline constexpr int32_t kStoryRoomEditLimitPopup = 10;

class CStoryFieldRoomEditWnd : public CCtrlDialog {
public:
    static CStoryFieldRoomEditWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void OnOK() override;
    void Draw() override;
    void OnClose() override;

    // Mode 0 create, 1 edit; set by the opener before the form is made.
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t Mode() const { return mode_; }
    // The chapter's stories in the list (a fixed story: that one alone).
    void SelectChapter(int32_t chapter);
    // Shows the story of the list's selection at the chosen difficulty.
    void RefreshDetails();
    // Edit mode: the current room's title, comment, limit and story.
    void FillFromCurrentRoom();
    void SetDifficulty(int32_t difficulty);
    int32_t Difficulty() const { return difficulty_; }
    int32_t Chapter() const { return chapter_; }
    const StoryCaptureRecord* Chosen() const { return details.Entry(); }
    bool LimitPopupOpen() const { return popupOpen_; }
    void ReleasePictures() { details.pictures.Release(); }
    void ReloadPictures() { details.pictures.Reload(); }

    vanta::CButton okButton, cancelButton, normalButton, hardButton, passwordCheck, limitButton;
    std::array<vanta::CStatic, 3> tags;
    std::array<vanta::CStatic, 2> infos;
    vanta::CStatic limitLine;
    CPEdit titleEdit;
    vanta::CEditLine passwordEdit, commentEdit;
    vanta::CListBox list;
    vanta::CScrollBar listBar;
    StoryDetailsPanel details;

private:
    void ToggleLimitPopup();
    void CloseLimitPopup();
    void ShowDifficultyButtons(int32_t difficulty);

    int32_t mode_ = 0;
    int32_t difficulty_ = 0;
    int32_t chapter_ = -1;
    std::vector<StoryChapterStory> stories_;
    vanta::Rect listFrame_{};
    int32_t lastSelection_ = 0;
    int32_t lastListBar_ = 0;
    bool popupOpen_ = false;
    std::array<std::u16string, 8> limitTexts_;
    std::array<PopupMenuItem, 9> limitItems_{};
};

void OpenStoryFieldRoomEditWnd(int32_t mode);
void CloseStoryFieldRoomEditWnd();
bool IsStoryFieldRoomEditWndOpen();
// The open form's mode, or -1.
int32_t StoryFieldRoomEditMode();
// The room title, comment and password fit their request's bytes (46, 136
// and 16 with the terminating zero in the client code page).
bool StoryRoomTextsFit(const std::u16string& title, const std::u16string& comment, const std::u16string& password);
