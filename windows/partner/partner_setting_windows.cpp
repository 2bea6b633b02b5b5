#include "windows/partner/partner_setting_windows.h"

CAICustomSettingWnd& CAICustomSettingWnd::Instance() {
    static CAICustomSettingWnd window;
    return window;
}

CAISimpleSettingWnd& CAISimpleSettingWnd::Instance() {
    static CAISimpleSettingWnd window;
    return window;
}

