#pragma once
// The DEM windows: the cost limit window (`CDEMCostLimitWnd`), the DEM
// customisation window and the DEM IC panels (`CDemicWnd`, "DemicWin", and
// the DEM IC test window, "DemicTestWin") with their panel state. Least
// versions: they keep what the handlers told them; drawing and the player's
// edits come with the windows. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

class CDEMCostLimitWnd {
public:
    static CDEMCostLimitWnd& Instance();
    void Reset() { *this = CDEMCostLimitWnd(); }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void SetNoAddition(bool flag) { noAddition_ = flag; }
    bool NoAddition() const { return noAddition_; }
    void Redraw() { ++redraws_; }
    int32_t Redraws() const { return redraws_; }
    // The request mark (a cost addition sent, its answer awaited) and the
    // request control.
    void SetRequestMark(bool mark) { requestMark_ = mark; }
    bool RequestMark() const { return requestMark_; }
    void EnableRequestControl(bool enable) { requestEnabled_ = enable; }
    bool RequestControlEnabled() const { return requestEnabled_; }

private:
    bool open_ = false;
    bool noAddition_ = false;
    int32_t redraws_ = 0;
    bool requestMark_ = false;
    bool requestEnabled_ = true;
};

// The DEM customisation window (caption "GAME_DEMCUSTOM_WNDCAPTION").
class CDemCustomWnd : public WindowRecord {
public:
    static CDemCustomWnd& Instance();
    void Reset() { *this = CDemCustomWnd(); }
};

struct DemicPanel {
    static constexpr size_t kCells = 81;
    std::array<std::array<uint16_t, 2>, kCells> cells{};
    bool reset = false;
    bool locked = false;
};

// The DEM IC state: eight panels, the panel-data value and its two bytes,
// the current panel, the follow-up step of a lock and the answer mark.
struct DemicState {
    static constexpr int32_t kPanels = 8;
    static constexpr uint16_t kExtendedAbove = 404;
    std::array<DemicPanel, kPanels> panels{};
    uint16_t panelData = 0;
    std::array<uint8_t, 2> bytes{};
    int32_t currentPanel = 0;
    int32_t followUp = 0;     // 0 previous page, 1 next page, 2 close, 3 the stored panel
    int32_t storedPanel = 0;  // the panel step 3 switches to
    bool answerReceived = false;
    bool Extended() const { return panelData > kExtendedAbove; }
};

// The DEM IC test data (message 7761).
struct DemicTestData {
    std::vector<uint16_t> values;
    std::vector<uint32_t> words;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

class CDemicWnd {
public:
    static constexpr int32_t kResetEffect = 1703;  // kind 1
    static constexpr int32_t kLockEffect = 1704;   // kind 0
    static CDemicWnd& Instance();
    void Reset() { *this = CDemicWnd(); }

    DemicState& State() { return state_; }
    const DemicState& State() const { return state_; }
    void Open(int32_t mode) {
        open_ = true;
        mode_ = mode;
    }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    int32_t Mode() const { return mode_; }
    int32_t Page() const { return state_.currentPanel; }
    // Page turns wrap round the eight panels.
    void TurnPage(int32_t step);
    void ShowPanel(int32_t panel) { state_.currentPanel = panel; }
    void ShowFrame(bool shown) { frameShown_ = shown; }
    bool FrameShown() const { return frameShown_; }
    void Redraw() { ++redraws_; }
    int32_t Redraws() const { return redraws_; }
    void PlayEffect(int32_t kind) { effects_.push_back(kind == 1 ? kResetEffect : kLockEffect); }
    const std::vector<int32_t>& Effects() const { return effects_; }
    void CancelEngage() { ++engageCancels_; }
    void FinishEngage() { ++engageFinishes_; }
    int32_t EngageCancels() const { return engageCancels_; }
    int32_t EngageFinishes() const { return engageFinishes_; }

    void SetTestData(DemicTestData data) {
        test_ = std::move(data);
        testOpen_ = true;
    }
    const DemicTestData& TestData() const { return test_; }
    bool TestWindowOpen() const { return testOpen_; }

private:
    DemicState state_;
    bool open_ = false;
    int32_t mode_ = 0;
    bool frameShown_ = false;
    int32_t redraws_ = 0;
    std::vector<int32_t> effects_;
    int32_t engageCancels_ = 0;
    int32_t engageFinishes_ = 0;
    DemicTestData test_;
    bool testOpen_ = false;
};
