#pragma once
// The monster guide's detail search: every condition on one page (level
// range, name, item, the seven elements, race, and the place as area, map
// entry and single map), a store for one saved set of conditions and a
// button that takes the current field map. It edits the guide's edit
// criteria and runs the search for the guide window, which hides its quick
// search while this window is open. One window object; main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/guide/monster_guide_controls.h"

inline constexpr int32_t kGuideSearchWndCommand = 10350;
inline constexpr int32_t kGuideSearchLevelLow = 10302;
inline constexpr int32_t kGuideSearchLevelHigh = 10303;
inline constexpr int32_t kGuideSearchName = 10351;
inline constexpr int32_t kGuideSearchItem = 10352;
inline constexpr int32_t kGuideSearchOwnLevel = 10353;
inline constexpr int32_t kGuideSearchRaceDrop = 10356;  // 10357..10359 the place rows' lists
inline constexpr int32_t kGuideSearchElementFirst = 10360;
inline constexpr int32_t kGuideDetailLoad = 10367;
inline constexpr int32_t kGuideDetailHere = 10368;
inline constexpr int32_t kGuideDetailRun = 10369;
inline constexpr int32_t kGuideDetailReset = 10370;
inline constexpr int32_t kGuideDetailSave = 10371;
// The drop lists: none, race, area, map entry, single map.
inline constexpr int32_t kGuideDropNone = -1;

// The edits: Enter hands the text to the window.
class CMonsterGuideSearchEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CMonsterGuideSearchWnd : public CCtrlDialog {
public:
    static CMonsterGuideSearchWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    // Shows the edit criteria; readEdits first takes the name and item edits.
    void Refresh(bool readEdits);
    // Opens the drop list of a type (0 race, 1 area, 2 map entry, 3 single
    // map), or closes the one open.
    void ToggleDropList(int32_t type);
    // Applies entry c of the open list's type.
    void OnDropChosen(int32_t type, int32_t c);
    // Enter in one of the edits.
    void TakeEdit(int32_t id);
    void RunSearch();

    int32_t DropType() const { return dropType_; }
    const std::vector<std::u16string>& DropTexts() const { return dropTexts_; }
    // The place rows' texts and whether their lists can open.
    const std::u16string& PlaceText(int32_t row) const { return placeTexts_[static_cast<size_t>(row)]; }
    bool PlaceDropEnabled(int32_t row) const;

    std::array<vanta::CStatic, 6> tags;
    vanta::CStatic levelSeparator, raceStatic;
    CMonsterGuideSearchEdit levelLow, levelHigh, nameEdit, itemEdit;
    vanta::CButton ownLevelButton, raceDrop;
    std::array<vanta::CButton, 7> elementButtons;
    std::array<vanta::CStatic, 3> placeRows;
    std::array<vanta::CButton, 3> placeDrops;
    vanta::CButton loadButton, hereButton, searchButton, resetButton, saveButton;
    int32_t px = -1;
    int32_t py = -1;
    bool closedByOwner = false;

private:
    void CloseDropList();
    void ReadLevelsAndTexts(bool levels);

    int32_t dropType_ = kGuideDropNone;
    bool dropOpen_ = false;
    std::vector<std::u16string> dropTexts_;
    std::array<std::u16string, 3> placeTexts_;
    guide_controls::DropListPressCancel dropCancel_;
};

void OpenMonsterGuideSearchWnd();
void CloseMonsterGuideSearchWnd();
bool IsMonsterGuideSearchWndOpen();
void ResetMonsterGuideSearchWndPos();
