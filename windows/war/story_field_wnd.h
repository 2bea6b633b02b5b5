#pragma once
// `CStoryFieldWnd` ("UI_STORYFIELD_WND"): the player chooses a story field
// of the kind the server offers (7352). A category selector (a popup menu of
// the kind's categories), the category's fields (grey when the party may not
// enter them now), the chosen field's details (subtitle, time, description,
// the conditions and the entry cost, a scrolling story with its picture,
// eight cast faces, three rewards) and the party's three units of three
// members (partner items of the formation of `StoryFieldEntryState`). OK
// asks the server (7353), which answers with the visitor list; the unit
// button opens the unit setting window; Cancel and the close icon ask first
// and then leave (7356 with no field). Changing the field or the category
// with a formation set asks first and empties the formation on the server.
// The rules live in story_field_select.h. One global window; main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/war/story_details.h"

class CStoryFieldWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 16300;
    static constexpr int32_t kCategoryButtonId = 16301;
    static constexpr int32_t kUnitButtonId = 16302;
    static constexpr int32_t kFaceTipFirst = 16303;
    static constexpr int32_t kMemberFirstId = 16311;
    static constexpr int32_t kCloseAnswer = 16320;
    static constexpr int32_t kChangeAnswer = 16321;
    static constexpr int32_t kCategoryAnswer = 16322;
    static constexpr int32_t kCategoryMenuId = 10;
    static constexpr int32_t kCloseIcon = 20;
    static constexpr int32_t kListPage = 7;

    // A formation member's icon: no use, and formation items are shown as
    // they are (not marked as in use).
    class CStoryFieldIcon : public CItemIcon {
    public:
        void Use() override {}
    };

    static CStoryFieldWnd& Instance();
    ~CStoryFieldWnd() override;

    void SelectCategory(int32_t category);
    void ShowSelectedField();
    void ToggleCategoryMenu();
    void FreeCategoryMenu();
    void LoadStoryPicture();
    void LoadFacePictures();
    void ReleasePictures();
    void ReloadPictures();

    // For the tests and the visitor list: what the window shows.
    const StoryCaptureRecord* CurrentField() const { return field_; }
    int32_t CurrentCategory() const { return category_; }
    std::u16string StaticText(int32_t n) const;
    uint32_t StaticColour(int32_t n) const;
    std::u16string CategoryText() const;
    std::u16string StoryText() const;
    bool MenuOpen() const { return menuOpen_; }
    const std::vector<PopupMenuItem>& MenuItems() const { return menu_; }
    const vanta::CStatic& CategoryLabel() const { return categoryLabel_; }
    int32_t RewardItemId(int32_t n) const;
    std::u16string RewardText(int32_t n) const;
    int32_t MemberSerial(int32_t slot) const;
    int32_t LoadedFaces() const;

    vanta::CButton okButton, cancelButton, unitButton, categoryButton;
    vanta::CListBox list;
    vanta::CScrollBar listBar, storyBar;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnOK() override;
    void OnCancel() override;
    int32_t OnButtonIcon(int32_t icon) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    void AskChange(int32_t answer);
    void AskClose();
    void ResetShown();
    vanta::Rect CategoryHitRect() const;

    std::array<vanta::CStatic, 4> tags_;
    std::array<vanta::CStatic, 10> statics_;
    vanta::CStatic categoryLabel_, story_;
    std::array<CStoryFieldIcon, 9> members_;
    std::array<vanta::CPicBox, 3> leaders_;
    std::array<CStoryFieldIcon, 3> rewards_;
    std::array<vanta::CStatic, 3> rewardLabels_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect listFrame_{}, storyBox_{};
    std::array<vanta::Rect, 8> faceRects_{};
    std::array<vanta::Rect, 9> memberRects_{};
    StoryArchivePicture storyPicture_;
    std::array<StoryArchivePicture, 8> faces_;
    std::array<StoryArchivePicture, 9> memberPictures_;
    int32_t lastSelection_ = 0, lastListBar_ = 0, lastStoryBar_ = 0;
    int32_t category_ = -1;
    const StoryCaptureRecord* field_ = nullptr;
    bool menuOpen_ = false;
    // The open menu was cancelled by a press on the category label (the
    // desktop cancels a menu before the press reaches the window): that press
    // only closes it. Kept until the press arrives or the next frame.
    bool menuCancelledAtLabel_ = false;
    std::vector<std::u16string> menuTexts_;
    std::vector<PopupMenuItem> menu_;
    int32_t wheel_ = 0;
    vanta::Point wheelAt_{};
    std::u16string tip_;
};

bool IsStoryFieldWndOpen();
// Opens the window centred, or activates it when it is open.
void OpenStoryFieldWnd();
void CloseStoryFieldWnd();
// Shows the selected field again (the formation or the open fields changed).
void RefreshStoryFieldWnd();
// The server refused the chosen field: the window that waited for its answer
// takes input again, so the player can choose another field or leave.
void GiveStoryFieldWndBack();
