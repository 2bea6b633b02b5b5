/*
 * Provides the single simple AI setting window, built on first use.
 */
#include "windows/partner/partner_setting_windows.h"

CAISimpleSettingWnd& CAISimpleSettingWnd::Instance() {
    static CAISimpleSettingWnd window;
    return window;
}

