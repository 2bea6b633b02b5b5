#pragma once
// The system options window: four tabs of option rows over the options
// model, with arrows for the choices, sliders for the values, three quality
// presets and OK, Cancel and Apply. One window for the run.
#include <array>
#include <cstdint>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"

constexpr int32_t kSystemWndId = 820;
constexpr int32_t kSystemOkId = 821;
constexpr int32_t kSystemCancelId = 822;
constexpr int32_t kSystemApplyId = 823;
constexpr int32_t kSystemFirstArrowId = 824;
constexpr int32_t kSystemFirstPresetId = 871;
constexpr int32_t kSystemRowButtonId = 880;
constexpr int32_t kSystemScrollBarId = 882;
constexpr int32_t kSystemVisibleRows = 13;
constexpr int32_t kSystemArrowPairs = 13;
constexpr int32_t kSystemSliders = 6;

class CSystemWnd : public CCtrlDialog {
public:
    static CSystemWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    // Whether the pointer lies over the rows: the window's width, the scroll bar's height.
    bool IsPointerOverRows() const;
    int32_t GetToolTip(int32_t key, void* out, int32_t size) override;

    void HideRowControls();
    void LayoutRows();
    void SyncSliders();
    // Reads the slider positions into their rows (the sound rows are heard
    // at once) and follows a tab change.
    void ReadControls();

    std::array<int32_t, 4> scrollPos{};
    bool applying = false;
    WindowPlacement place = WindowPlacement::SessionOnly();  // for this run

    vanta::CTabCtrl tabs;
    vanta::CScrollBar scrollBar;
    std::array<vanta::CSlider, kSystemSliders> sliders;
    std::array<vanta::CButton, kSystemArrowPairs * 2> arrows;  // right, left per pair

private:
    void CreateButtons();
    // The visible slider rows of the current tab, at most six.
    template <typename F>
    void ForEachVisibleSlider(F f);

    vanta::CButton ok_, cancel_, apply_;
    std::array<vanta::CButton, 2> rowButtons_;
    std::array<vanta::CButton, 3> presets_;
};

void OpenSystemWnd();
void CloseSystemWnd();
void ToggleSystemWnd();
bool IsSystemWndOpen();
void ResetSystemWndPosition();
void ReopenSystemWnd();
void RefreshSystemWndValues();
// Registers the routines above (and the privilege notice's) with the shell
// by name.
void RegisterSystemWindows();
