#pragma once
// The two AI setting windows (custom, "AICustomSetWin", and simple). Least
// versions: they keep whether they are open and what the partner messages
// hand them (the AI marks and the custom slot's saved copy). The partner
// status window is windows/partner/partner_detail_wnd.h. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/window_record.h"
#include "windows/partner/partner_detail_wnd.h"

class CAICustomSettingWnd : public WindowRecord {
public:
    static CAICustomSettingWnd& Instance();
    void Reset() { *this = CAICustomSettingWnd{}; }
    int32_t tab = 0;
    bool slotAdjustMark = false;
    int32_t rebuilds = 0;
    int32_t cubeListRedraws = 0;
    std::vector<uint16_t> removedCubes;
    std::array<uint16_t, 20> shownSlot{};  // the shown slot's twenty values
    std::array<uint16_t, 20> savedSlot{};
};

class CAISimpleSettingWnd : public WindowRecord {
public:
    static CAISimpleSettingWnd& Instance();
    void Reset() { *this = CAISimpleSettingWnd{}; }
    bool visibleByDefault = false;  // the layout opens it when closed
    bool pending = false;           // a mode change waits for its answer
    int32_t aiMode = 0;
    int32_t mark = 0;
    uint8_t value7 = 0;
    uint8_t value9 = 0;
};
