#pragma once
// The another-world capture window ("GAME_ANOTHERCAPTUREWND_TITLE"): the
// player picks a capture of the capture table's another-world side by
// category, reads its conditions, cost, story and rewards, and enters it
// (capture mode 0), makes it the group's capture (mode 1, the leader) or
// only looks (mode 2). The replay button shows the capture's stored
// conversation in the talk window. Opened from the order list window; one
// global object, main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/area_tables.h"
#include "engine3d/texture_file.h"
#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/minigame/another_talk_wnd.h"

inline constexpr int32_t kAnotherCaptureWndId = 15200;
inline constexpr int32_t kAnotherCaptureTitleId = 15201;
inline constexpr int32_t kAnotherCaptureCharaTip = 15202;  // + 0..2
inline constexpr int32_t kAnotherCaptureReplayId = 15205;
inline constexpr int32_t kAnotherCaptureListId = 16;
inline constexpr int32_t kAnotherCaptureMenuId = 10;
inline constexpr int32_t kAnotherCaptureStatics = 9;

// The rows of the conditions panel (statics 2..6) of a capture row: which
// static shows which line, in the order the window fills them.
struct AnotherCaptureLine {
    int32_t slot = 0;
    std::u16string text;
    int32_t colourCode = 'R';
};
std::vector<AnotherCaptureLine> AnotherCaptureConditions(const CaptureRecord& row);
// The cost lines: static 7 and static 8.
std::array<std::u16string, 2> AnotherCaptureCost(const CaptureRecord& row);
// The rows of a category (another-world side), in table order.
std::vector<const CaptureRecord*> AnotherCaptureRows(int32_t categoryId);

class CAnotherCaptureWnd : public CCtrlDialog {
public:
    static CAnotherCaptureWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t Update() override;
    void Draw() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    void SelectCategory(int32_t categoryId);
    void SelectCurrent();
    // Rebuilds the information panel from the list selection.
    void Refresh();
    void ReleaseImages();
    void RestoreImages();
    // The category popup: opens it, or closes it when open.
    void TogglePopup();

    // What the window shows, for tests and the gallery.
    int32_t Category() const { return category_; }
    const CaptureRecord* SelectedRow() const { return selected_; }
    vanta::CListBox& List() { return list_; }
    const vanta::CStatic& Info(int32_t k) const { return statics_[static_cast<size_t>(k)]; }
    const vanta::CStatic& TitleStatic() const { return title_; }
    const vanta::CStatic& Story() const { return story_; }
    const vanta::CStatic& RewardName(int32_t k) const { return rewardNames_[static_cast<size_t>(k)]; }
    CItemIcon& Reward(int32_t k) { return rewards_[static_cast<size_t>(k)]; }
    vanta::CButton& OkButton() { return ok_; }
    vanta::CButton& CancelButton() { return cancel_; }
    vanta::CButton& ReplayButton() { return replay_; }
    bool PopupOpen() const { return popupOpen_; }
    bool StoryLoaded() const { return storyPicture_ != nullptr; }
    bool CharaLoaded(int32_t k) const { return charas_[static_cast<size_t>(k)] != nullptr; }
    std::u16string CharaTip(int32_t k) const;

private:
    void ClosePopup();
    void ClearPanel();
    void LoadPictures();

    std::array<vanta::CStatic, 3> tabLabels_;
    std::array<vanta::CStatic, kAnotherCaptureStatics> statics_;
    vanta::CButton ok_, cancel_, replay_, titleButton_;
    vanta::CStatic title_;
    CScListBox list_;
    vanta::CScrollBar listBar_, storyBar_;
    vanta::CStatic story_;
    std::unique_ptr<CTextureFile> storyPicture_;
    std::array<std::unique_ptr<CTextureFile>, 3> charas_;
    std::array<CItemIcon, 3> rewards_;
    std::array<vanta::CStatic, 3> rewardNames_;
    std::array<vanta::Rect, 4> tabParts_{}, frames_{};
    std::array<vanta::Rect, 3> charaParts_{};
    vanta::Rect tabDecoration_{}, listFrame_{}, storyPart_{};
    std::vector<const CaptureRecord*> rows_;
    int32_t category_ = -1;
    const CaptureRecord* selected_ = nullptr;
    int32_t lastSelection_ = -1, lastTop_ = 0, lastListBar_ = 0, lastStoryBar_ = 0;
    bool popupOpen_ = false;
    std::vector<std::u16string> popupTexts_;
    std::vector<PopupMenuItem> popupItems_;
    std::u16string tip_;
};

// Called by the order list's capture button.
void OpenAnotherCaptureWnd();
void CloseAnotherCaptureWnd();
bool IsAnotherCaptureWndOpen();
