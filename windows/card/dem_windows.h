#pragma once
// The DEM windows: the cost limit window (`CDEMCostLimitWnd`) and the DEM
// customisation window. Least versions: they keep what the handlers told
// them; drawing and the player's edits come with the windows. The chip panel
// is windows/card/demic_window.h. Main thread only.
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
