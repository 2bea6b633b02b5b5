#pragma once
// The main window: the own player's status panel (name, levels, two
// experience gauges and the HP, MP, SP and EP gauges, a mode and a lock
// button). Normal mode is a movable panel; mini mode (bit 2 of the settings
// value "MainWinType") a 476 x 21 bar at the bottom-left corner. Beside it:
// the windows opened at game entry from "defaultopenwnd.csv" and the reset of
// every window family's position. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kMainWinId = 60;
constexpr int32_t kMainWinModeButton = 383;
constexpr int32_t kMainWinLockButton = 384;
constexpr uint32_t kMainWinMiniBit = 0x4;

class CMainWin : public CCtrlDialog {
public:
    static constexpr int32_t kGauges = 6;
    static constexpr int32_t kLabels = 8;

    static CMainWin& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void SetPassThrough(int32_t state) override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    void DrawAlt() override;

    // Re-reads the displayed values from the own player (kept without one).
    void Refresh();
    void ToggleMode();
    void LayoutNormal();
    void LayoutMini();
    // The fill width of a gauge of width w for a per-mille value (not clamped).
    static int32_t FillWidth(int32_t perMille, int32_t width);
    static int32_t Ratio(int32_t current, int32_t maximum);

    // Displayed values.
    int64_t gold = 0;
    std::array<int32_t, 4> current{};
    std::array<int32_t, 4> maximum{};
    std::array<int32_t, 4> ratio{};  // per mille, HP, MP, SP, EP
    int32_t level = 0;
    int32_t secondLevel = 0;
    int32_t baseExpPerMille = 0;
    int32_t jobExpPerMille = 0;
    int32_t baseExpAmount = 0;
    int32_t jobExpAmount = 0;
    int32_t dem = 0;

    vanta::CStatic nameText;
    std::array<vanta::CPicBox, kLabels> labels;
    std::array<vanta::Rect, kLabels> labelRects{};
    vanta::CButton modeButton;
    vanta::CButton lockButton;
    vanta::Point savedNormal{};

private:
    void DrawGauge(int32_t gauge, int32_t x, int32_t y, int32_t width, bool numbers);
    void DrawGaugeFrame(int32_t gauge, int32_t x, int32_t y, int32_t width);
    void DrawLevels(const vanta::Rect& abs);
    void LoadImages();
    void CreateLabels();

    struct GaugeImages {
        vanta::ImageRecord fill;
        vanta::ImageRecord frame[3];
    };
    std::array<GaugeImages, kGauges> gaugeImages_{};
    vanta::Rect shortGauge_{}, longGauge_{};
    int32_t shortStep_ = 0, longStep_ = 0;
    vanta::Rect modeRect_{}, modeMiniRect_{}, lockRect_{};
    int32_t normalWidth_ = 0, normalHeight_ = 0;
};

void OpenMainWin();
// Saves the position and lock state ("MainWin": "px", "py", "Mousepass") and closes.
void CloseMainWin();
bool IsMainWinOpen();
// Forgets the remembered place: the next opening reads "px" and "py" again
// (a new run, tests).
void ResetMainWinPlace();
// The main window's refresh, then the status windows' ("RefreshStatusUpWin",
// "RefreshStatusDualJobWin" window actions).
void RefreshStatusWindows();
// "/ui_main": the mode toggle of the open window.
void ToggleMainWinModeIfOpen();

// Game entry: the windows of "defaultopenwnd.csv" open through their families'
// toggles (window actions) while the family's saved "visible" setting
// (default: the file's value, or 1) is set.
void OpenDefaultWindows();
// Every window family's default position, in a fixed order (window actions;
// the main window and the shortcut bar reset themselves).
void ResetWindowPositions();
