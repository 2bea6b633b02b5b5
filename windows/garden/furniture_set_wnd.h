#pragma once
// The furniture set window of the placement mode: the turn of the placing
// furniture about its three axes, its height above the ground and the step
// its position snaps to. Two layouts (simple: one row of turns about the
// vertical axis; extended: three rows, five number fields and the current
// position), kept in the settings. The placement rules open it, read its
// values every frame (through their placement state, which the window keeps
// filled) and close it; the window moves and turns the placing furniture.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/num_edit.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CFurnitureSetWnd : public CCtrlDialog {
public:
    static constexpr int32_t kTurnMax = 359;
    static constexpr int32_t kSnapMax = 100;
    static constexpr int32_t kHeightMax = 500;
    static constexpr int32_t kWindowId = 3000;
    static constexpr int32_t kOkId = 3001;
    static constexpr int32_t kCancelId = 3002;
    static constexpr int32_t kResetId = 3003;
    static constexpr int32_t kFirstTurnId = 3004;  // X 3004..3007, Y 3008..3011, Z 3012..3015
    static constexpr int32_t kToggleId = 3020;
    enum Field { kTurnX, kTurnY, kTurnZ, kHeight, kSnap, kFieldCount };

    static CFurnitureSetWnd& Instance();

    // The values the placement uses: the snap step (1..100), the turns
    // (0..359) and the height above the ground (0..500).
    int32_t SnapStep() const;
    int32_t Turn(int32_t axis) const;
    int32_t Height() const;
    // Writes the turns (-1 keeps one); without free turning only the turn
    // about the vertical axis is taken, the others become 0.
    void ApplyRotation(int32_t x, int32_t y, int32_t z);
    // The height field shows the height above the ground under the placing
    // furniture.
    void SetHeightText(int32_t height);
    // Lays the controls out for the layout type and the free turn flag.
    void Relayout();

    int32_t LayoutType() const { return layoutType_; }
    bool FreeTurn() const { return freeTurn_ != 0; }
    vanta::CButton& TurnButton(int32_t axis, int32_t column) {
        return turns_[static_cast<size_t>(axis * 4 + column)];
    }
    vanta::CButton& Toggle() { return toggle_; }
    vanta::CButton& Button(int32_t id);
    CNumEdit& Edit(Field f) { return edits_[static_cast<size_t>(f)]; }
    // The text of the current position (the placing furniture's place).
    std::u16string PositionText() const;

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouse(uint32_t, int32_t, int32_t, uint64_t, int64_t) override { return 0; }
    int32_t OnCommand(int32_t id) override;
    void OnOK() override {}

private:
    friend void OpenFurnitureSetWnd(int32_t furnitureId, int32_t x, int32_t y);
    int32_t FieldValue(Field f) const;
    void SetFieldValue(Field f, int32_t value);
    // The placing furniture follows the fields: ground height plus the
    // height field, the three turns; the placement state takes the values.
    void FollowFields();

    std::array<vanta::CButton, 12> turns_;
    vanta::CButton ok_, cancel_, reset_, toggle_;
    std::array<CNumEdit, kFieldCount> edits_;
    int32_t layoutType_ = 0;
    int32_t freeTurn_ = 1;
};

// Opens the window for a placement of the furniture (item id) that started
// at the screen point; only activates an open window.
void OpenFurnitureSetWnd(int32_t furnitureId, int32_t x, int32_t y);
// Lets the placing furniture's model go, then destroys the window.
void CloseFurnitureSetWnd();
bool IsFurnitureSetWndOpen();
// Hidden while a placed piece's move waits for its lock; shown by the lock's
// success.
void HideFurnitureSetWnd();
void ShowFurnitureSetWnd();
int32_t GetFurnitureSnapStep();
uint16_t GetFurnitureRotX();
uint16_t GetFurnitureRotY();
uint16_t GetFurnitureRotZ();
// While the window exists: the turns (-1 keeps one) and the height.
void SetFurnitureRotation(int32_t x, int32_t y, int32_t z);
void SetFurnitureHeightText(int32_t height);
// The unlock message of a locked furniture id: 8327 for castle pieces (id /
// 1000 is 80), 8420 for attractions (85), else 8289.
int32_t FurnitureUnlockMessage(int32_t furnitureId);
// The window actions of the placement rules, the close-all entry and the
// character manager's hooks.
void RegisterFurnitureSetWindow();
// The kept place read again from the settings on the next opening.
void ResetFurnitureSetPlace();
