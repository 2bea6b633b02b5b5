#pragma once
// The DEM chip panel window ("UI_DEMIC_WND", "DemicWin"): the 9 x 9 grid of
// the current page on the left, the chip list of one category on the right,
// the six chip statuses and the granted skills below, page, extra page and
// mode buttons. Chips are dragged from the list onto the grid, moved on it,
// and dragged back or double-clicked off; the panel's data and rules are the
// `DemicPanelStore`. The estimate window ("UI_DEMIC_TEST_WND") shows the
// server's evaluation. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture.h"
#include "engine3d/texture_file.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

namespace demic_window {
constexpr int32_t kControlId = 7100;
constexpr int32_t kGridLeft = 31;
constexpr int32_t kGridTop = 72;
constexpr int32_t kCellSize = 32;
// The cell under a window position, or -1.
int32_t CellAt(int32_t x, int32_t y);
// The chip list area and the skill area in window positions.
bool InChipList(int32_t x, int32_t y);
bool InSkillArea(int32_t x, int32_t y);
// The list row (0..2) whose icon is under the position, or -1.
int32_t RowIconAt(int32_t x, int32_t y);
// "α" and "β" for the extra pages, else the page number from 1.
std::u16string PageText(int32_t page);
}  // namespace demic_window

// Drag sources.
enum class DemicDragSource : int32_t { kGrid = 0, kListRow = 1, kEngageSlot = 2, kQuantity = 3 };

class CDemicWnd : public CCtrlDialog {
public:
    static constexpr int32_t kEditStartEffect = 1703;
    static constexpr int32_t kSavedEffect = 1704;
    static constexpr int32_t kPlacedEffect = 1705;
    static constexpr int32_t kStackedEffect = 1706;
    static constexpr int32_t kResetEffect = 1707;
    static constexpr int32_t kReturnedEffect = 1604;
    static CDemicWnd& Instance();

    bool IsOpen() const { return IsCreated(); }
    void ShowFrame(bool shown) { frameShown_ = shown; }
    bool FrameShown() const { return frameShown_; }
    // An effect at a window position for a time; the effects played are kept
    // in order for the tests.
    void PlayEffect(int32_t effectId, int32_t x, int32_t y, int32_t ms);
    const std::vector<int32_t>& Effects() const { return effects_; }
    // The effects running on the window: id, place, time, and whether it is
    // drawn (the ones started at the opening only load).
    struct UiEffect {
        int32_t effectId = 0;
        int32_t instance = -1;
        int32_t x = 0, y = 0;
        float durationMs = 0.0f, elapsedMs = 0.0f;
        bool shown = true;
    };
    const std::vector<UiEffect>& RunningEffects() const { return running_; }
    // Advances the running effects by ms, stops those whose time is up and
    // draws the shown ones at their places (the window's drawing does it).
    void StepAndDrawEffects(float ms);
    // The page save's answer: the store's pending page operation.
    void RunPendingPageOperation();
    // The engage answer (7763): the waiting engage chip is laid, or a moved
    // one goes back.
    void OnEngageAnswer(bool placed);
    // A page was loaded or changed: the cell pictures, the list and the texts.
    void PageChanged();
    int32_t EngageState() const { return engageState_; }

    // ---- the player's actions (the mouse handlers call them; tests too) ----
    void OnCellDown(int32_t cell);
    void OnRowDown(int32_t row);
    void OnEngageSlotDown();
    void OnCellDoubleClick(int32_t cell);
    // Releases the drag over a window position.
    void OnRelease(int32_t x, int32_t y);
    // The quantity dialog's answer (mode 29).
    void OnQuantityAnswer(int32_t amount);
    bool Dragging() const { return dragging_; }
    // The cell the dragged chip is snapped to (-1 off the grid).
    int32_t DragCell() const { return dragCell_; }

    // The texts shown (tests read them).
    std::u16string RowName(int32_t row) const;
    std::u16string SkillName(int32_t row) const;
    std::u16string PageStatic() const;
    std::u16string CategoryStatic() const;
    // The status line of the chip under the mouse: a skill chip's first
    // skill, its shown level over the maximum and the gauge (-1 hidden, 100
    // full, else the remainder over the step).
    void UpdateStatusLine(int32_t cell);
    std::u16string StatusNameText() const;
    std::u16string StatusLevelText() const;
    int32_t GaugeValue() const { return gaugeValue_; }
    int32_t GaugeStep() const { return gaugeStep_; }
    // The category menu (7011): opened, or closed when open.
    void ToggleCategoryMenu();
    bool CategoryMenuOpen() const { return categoryMenuOpen_; }
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    // While a chip is dragged the window holds the mouse: moves snap the
    // picture to the cell under the pointer, the release lays the chip.
    int32_t OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hit) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t icon) override;
    void ReloadTextures();
    void ReleaseTextures();

private:
    void StartUiEffect(int32_t effectId, int32_t x, int32_t y, int32_t ms, bool shown);
    void StopUiEffects();
    // Takes the mouse for a drag of the picture "name" (else fallback), the
    // model's centre cell under the pointer.
    void BeginDrag(const std::string& name, const std::string& fallback, int32_t centreColumn, int32_t centreRow);
    void FollowDrag(int32_t x, int32_t y);
    void Ask(const char* key, int32_t answer);
    void SavePage(int32_t pendingOp);
    void ResetPageLocally();
    void RefreshTexts();
    void RefreshEditButtons();
    void LoadCellPictures();
    void LoadRowIcons();
    void GoBack();
    void LayFromRow(int32_t cell);
    void ReturnLiftedToStock();
    void EndDrag();
    void MovePage(int32_t step);
    void ToggleExtra(int32_t index);
    void ShowExtraButtons();
    void LoadBackground();
    void SendEngage(int32_t cell);
    bool Ready() const;
    bool Editable() const;

    vanta::CButton change_, enter_, init_, estimate_, pageLeft_, pageRight_, categoryUp_, categoryDown_, ex1_, ex2_;
    vanta::CButton categoryMenu_;
    vanta::CStatic page_, pageMax_, category_, statusName_, statusLevel_;
    std::array<vanta::CStatic, 3> rowNames_, rowEffects_;
    std::array<vanta::CStatic, 9> skillNames_;
    vanta::CScrollBar chipBar_, skillBar_;
    CMsgBoxAnswerRelay relay_;
    std::array<std::unique_ptr<CTextureFile>, 81> cellPictures_;
    std::array<std::unique_ptr<CTextureFile>, 3> rowIcons_;
    std::unique_ptr<CTextureFile> frame_, shading_, engageSlot_, background_;
    dxMHTexCache dragPicture_;
    int32_t dragOffsetX_ = 0, dragOffsetY_ = 0;  // the picture's place under the pointer off the grid
    int32_t dragCell_ = -1;
    std::vector<int32_t> effects_;
    std::vector<UiEffect> running_;
    bool frameShown_ = false;
    bool dragging_ = false;
    DemicDragSource source_ = DemicDragSource::kGrid;
    int32_t dragChipId_ = 0;
    int32_t dragAmount_ = 0;
    int32_t dragRow_ = -1;
    int32_t fromCell_ = -1;  // the anchor a chip taken off the grid came from
    int32_t targetCell_ = -1;
    int32_t engageState_ = 0;
    bool movePrompt_ = true;
    int32_t mouseCell_ = -1;
    int32_t lastListSize_ = -1;
    int32_t shadingAlpha_ = 0;
    int32_t shadingStep_ = 3;
    int32_t lastEditMode_ = -1;
    int32_t gaugeValue_ = -1;
    int32_t gaugeStep_ = 0;
    bool categoryMenuOpen_ = false;
    std::vector<PopupMenuItem> categoryItems_;
};

void OpenDemicWnd();
// Destroys the window when it is open (its close sends 7751).
void CloseDemicWnd();
bool IsDemicWndOpen();

// The estimate window: fifteen labelled rows of the store's estimate.
class CDemicTestWnd : public CCtrlDialog {
public:
    static CDemicTestWnd& Instance();
    bool IsOpen() const { return IsCreated(); }
    int32_t OnCreate() override {
        altDraw = 1;
        return CCtrlDialog::OnCreate();
    }
    void DrawAlt() override;
};
void OpenDemicTestWnd();
void CloseDemicTestWnd();
