#pragma once
// The monster guide window: a tabbed quick search, a paged list of 32
// monster names with registration marks, three result filters, the detail
// panel of the selected monster (level, experience, element, race, drops and
// rare drops), the player's notes on it and the habitat button. Its data and
// search are MonsterGuideState. One window object for the whole program;
// main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/framework/window_preview_panel.h"
#include "windows/guide/monster_guide_controls.h"

inline constexpr int32_t kGuideWndCommand = 10300;
inline constexpr int32_t kGuideTabId = 10176;
inline constexpr int32_t kGuideRaceButton = 10307;
inline constexpr int32_t kGuideLevelLowEdit = 10302;
inline constexpr int32_t kGuideLevelHighEdit = 10303;
inline constexpr int32_t kGuideNameEdit = 10304;
inline constexpr int32_t kGuideItemEdit = 10305;
inline constexpr int32_t kGuidePageEdit = 10306;
inline constexpr int32_t kGuideOwnLevelButton = 10308;
inline constexpr int32_t kGuideElementFirst = 10309;
inline constexpr int32_t kGuideMapButton = 10316;
inline constexpr int32_t kGuideSearchTab = 10317;
inline constexpr int32_t kGuideSearchReset = 10318;
inline constexpr int32_t kGuideSearchAll = 10319;
inline constexpr int32_t kGuideDetailSearch = 10320;
inline constexpr int32_t kGuideListId = 10321;
inline constexpr int32_t kGuidePageFirst = 10322;  // five back, back, on, five on
inline constexpr int32_t kGuideHabitatButton = 10326;
inline constexpr int32_t kGuideNotesButton = 10327;
inline constexpr int32_t kGuideNotesEdit = 10250;
inline constexpr int32_t kGuideFilterFirst = 10372;
inline constexpr int32_t kGuideRowsPerPage = 32;

// The name, item, level and page edits: Enter hands the text to the guide.
class CMonsterGuideEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// The notes.
class CMonsterGuideTextEdit : public vanta::CEdit {};

// The list: Left and Right turn the page, Up and Down wrap.
class CMonsterGuideListBox : public vanta::CListBox {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// The quick-search tabs; tab n's tooltip is "GAME_MONSTERGUIDEWND_TAB<n>".
class CMonsterGuideTabCtrl : public CTextTipTabCtrl {
public:
    CMonsterGuideTabCtrl() : CTextTipTabCtrl("GAME_MONSTERGUIDEWND_TAB") {}
};

class CMonsterGuideWnd : public CCtrlDialog {
public:
    static CMonsterGuideWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

    // The preview: the camera at rest, the preview character dressed as the
    // current monster, the camera buttons by what the monster allows.
    void ResetCamera();
    void SetupPreview();
    void UpdatePreviewButtons();
    bool PreviewInteractive() const { return previewInteractive_; }
    const vanta::Rect& PreviewRect() const { return previewRect_; }

    // Rebuilds the display list and the page; focusSearch moves the focus
    // to the search button.
    void RefreshList(bool focusSearch);
    void SelectFirst();
    void SelectMonster(int32_t monsterId);
    void ShowMonsterInfo();
    // The search buttons: this tab's fields or all of them, read from the
    // edits or not.
    void RunSearch(bool allTabs, bool readEdits);
    // Enter in one of the edits.
    void TakeEdit(int32_t id);
    void SetPage(int32_t page);
    void ToggleRaceList();
    void OnRaceChosen(int32_t choice);

    const std::vector<int32_t>& DisplayList() const { return display_; }
    int32_t Page() const { return page_; }
    int32_t PageCount() const { return pageCount_; }
    int32_t Tab() const { return tab_; }
    uint32_t KnownMask() const { return knownMask_; }
    int8_t RowKind(int32_t row) const { return rowKinds_[static_cast<size_t>(row)]; }
    bool NotesEditing() const { return notesEditing_; }
    const std::u16string& InfoText(int32_t index) const;

    // The monster the guide shows (0 while it shows none), as the camera and
    // the world map read it.
    static int32_t GetShownMonsterId();
    static void SetShownMonsterId(int32_t id);
    // The preview of the monster (window character 320012): camera and
    // render target.
    static WindowPreviewView& PreviewView();
    static CCamera& GetCamera();

    CMonsterGuideTabCtrl tabs;
    std::array<vanta::CStatic, 3> searchStatics;  // tag, level separator, current map
    vanta::CStatic raceStatic;  // the race tab's race; a press on it is the window's
    vanta::CButton raceButton;
    CMonsterGuideEdit levelLow, levelHigh, nameEdit, itemEdit, pageEdit;
    vanta::CButton detailButton, ownLevelButton, mapButton;
    std::array<vanta::CButton, 7> elementButtons;
    std::array<vanta::CButton, 3> searchButtons;
    CMonsterGuideListBox list;
    std::array<vanta::CButton, 4> pageButtons;
    vanta::CStatic pageMax;
    std::array<vanta::CButton, 3> filterButtons;
    std::array<vanta::CStatic, 4> infoTags;  // drops, rare drops, notes, editing
    // name, 5 labels, 5 values, boss label, 6 drops, 2 rare drops
    std::array<vanta::CStatic, 20> info;
    vanta::CButton habitatButton, notesButton;
    CMonsterGuideTextEdit notes;  // with its own scroll bar
    CWindowPreviewPanel preview{PreviewView()};
    int32_t px = -1;
    int32_t py = -1;

private:
    void SetInfo(int32_t index, const std::u16string& text);
    void ShowQuickSearch();
    void ShowDetailSearchMode();
    bool TakeRacePress(int32_t x, int32_t y);
    void ShowFilterButtons();
    std::vector<vanta::CCtrlBase*> QuickSearchControls();
    void CreatePreview();
    bool RefusedWhileEditing(const char* key);
    void EndNotesEditing();

    std::vector<int32_t> display_;
    int32_t page_ = 0;
    int32_t pageCount_ = 0;
    uint32_t knownMask_ = 0;
    std::array<int8_t, kGuideRowsPerPage> rowKinds_{};
    int32_t tab_ = 0;
    bool notesEditing_ = false;
    bool raceListOpen_ = false;
    guide_controls::DropListPressCancel raceListCancel_;
    std::array<std::u16string, 20> infoTexts_;
    vanta::Rect previewRect_{};
    bool previewInteractive_ = false;
};

void OpenMonsterGuideWnd();
void CloseMonsterGuideWnd();
bool IsMonsterGuideWndOpen();
void SetMonsterGuideWndPos(int32_t x, int32_t y);
void ResetMonsterGuideWndPos();
// The quest text's guide button: the guide opens on that monster.
void OpenMonsterGuideOnMonster(int32_t monsterId);
// Registers the openers, the closers and the refresh.
void RegisterMonsterGuideWindows();
// Gives the preview passes the guide's monster.
void RegisterMonsterGuidePreview();
