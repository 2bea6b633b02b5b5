#include "windows/status/status_windows.h"

#include "windows/status/element_win.h"
#include "windows/status/attribute_confirm_wnd.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_up_wnd.h"

namespace {
int32_t g_transMigrationAddRefreshes = 0;
}  // namespace

void RefreshTransMigrationAddWnd() { ++g_transMigrationAddRefreshes; }
int32_t GetTransMigrationAddRefreshes() { return g_transMigrationAddRefreshes; }

void ResetStatusWindows() {
    CloseStatusUpWin();
    CloseStatusDualJobWin();
    CElementWin::Instance().ResetValues();
    g_transMigrationAddRefreshes = 0;
}
