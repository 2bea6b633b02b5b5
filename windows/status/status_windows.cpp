/*
 * Closes the status sheet, the dual-job list and the transmigration windows, while the element
 * window only has its values reset.
 */
#include "windows/status/status_windows.h"

#include "windows/status/element_win.h"
#include "windows/status/attribute_confirm_wnd.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_up_wnd.h"
#include "windows/status/trans_migration_wnd.h"

void ResetStatusWindows() {
    CloseStatusUpWin();
    CloseStatusDualJobWin();
    CElementWin::Instance().ResetValues();
    CloseTransMigrationWindows();
}
