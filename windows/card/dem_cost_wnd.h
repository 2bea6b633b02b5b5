#pragma once
// The DEM cost window (`CDEMCostLimitWnd`, "UI_DEMCUSTOM", opened by the
// server's 7770): the cost against its maximum with a bar, the released
// chip-panel cells and pages, EP and level, twenty-one parameter rows and a
// preview of the own character. Its raise button opens the EP quantity
// dialog (`CMoveEPWnd`), whose OK sends 7772; the answer 7773 plays the
// raise effects. Closing it sends 7771. One global window, main thread; its
// values are kept while it is closed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/card/dem_cost_model.h"
#include "windows/item/quantity_dialog.h"

class CDEMCostLimitWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 6100, kRaise = 6101, kEpId = 6102, kCellsId = 6103, kCostId = 6104;
    static constexpr int32_t kMaximumId = 6105, kPagesId = 6108;
    static CDEMCostLimitWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t Update() override;
    void DrawAlt() override;
    int32_t OnCommand(int32_t command) override;

    // 7770 (the released cells are the own player's).
    void ApplyInfo(int32_t cost, int32_t furtherRaise, int32_t releasedCells);
    // 7773 result 0: the new values and their effects (only while open).
    void ApplyRaise(int32_t cost, int32_t furtherRaise, int32_t releasedCells, int32_t ownLevel);
    // 7772 from the EP dialog: sends, and when it went out marks the raise
    // pending while the window is open; the send's result.
    int32_t RequestRaise(int32_t amount);
    // A refused raise (7773 non-zero) or engage: the pending raise ends and
    // the button is disabled until the next frame's rule.
    void EndRaiseRequest();
    // The statics and rows recomputed from the own player (every frame).
    void RefreshValues();

    bool IsOpen() const { return IsCreated(); }
    const DemCostModel& Model() const { return model_; }
    bool RaisePending() const { return model_.pending; }
    const vanta::CButton& RaiseButton() const { return raise_; }
    std::u16string StaticText(int32_t id) const;
    std::u16string RowLabel(int32_t row) const;
    std::u16string RowLeft(int32_t row) const;
    std::u16string RowRight(int32_t row) const;
    // The effects playing: their ids in start order.
    std::vector<int32_t> RunningEffects() const;
    // Back to the closed state's defaults (tests, logout).
    void Reset();

private:
    struct RunningEffect {
        int32_t instance = 0;
        DemCostEffect effect;
        float elapsedMs = 0.0f;
    };
    void StartEffect(const DemCostEffect& effect);
    void StopEffects();
    void StepEffects(float ms);
    bool EquipPreview() const { return equipPreview_; }

    DemCostModel model_;
    std::array<vanta::CStatic, kDemCostRows> labels_{}, rights_{};
    std::array<vanta::CStatic, 10> lefts_{};
    std::array<int32_t, kDemCostRows> leftOfRow_{};
    vanta::CStatic cost_, maximum_, cells_, pages_, ep_, level_;
    vanta::CButton raise_;
    vanta::Rect preview_{};
    bool equipPreview_ = false;
    std::unique_ptr<CTextureFile> background_;
    std::vector<RunningEffect> effects_;
};

// The EP quantity dialog: the item quantity dialog in EP mode (20), with its
// own place and two EP labels.
class CMoveEPWnd : public CMoveItem {
public:
    static constexpr int32_t kDialogId = 185;
    static constexpr int32_t kUpId = 6106, kDownId = 6107;
    CMoveEPWnd() : CMoveItem(Form{u"HAVENUM_INCREMENT", u"FRAME_LEFT_INCREMENT", kUpId, kDownId}) {}
    static CMoveEPWnd& Instance();
    int32_t OnCreate() override;
    // In the EP mode the two EP labels stand where the item dialog draws its
    // decorations.
    int32_t Update() override;
    const vanta::CStatic& EpLabel(int32_t i) const { return epLabels_[static_cast<size_t>(i)]; }

private:
    std::array<vanta::CStatic, 2> epLabels_{};
};

void OpenDemCostWnd();
void CloseDemCostWnd();
bool IsDemCostWndOpen();
// The EP dialog with EP as its limit.
void OpenMoveEPWnd(int32_t limit);
void CloseMoveEPWnd();
bool IsMoveEPWndOpen();
