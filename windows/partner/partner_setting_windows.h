#pragma once
// The simple AI setting window. Least version: it keeps whether it is open
// and what the partner messages hand it (the AI marks). The custom setting
// window is windows/partner/ai_custom_setting_wnd.h, the partner status
// window windows/partner/partner_detail_wnd.h. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/window_record.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_detail_wnd.h"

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
