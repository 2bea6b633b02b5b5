#include "windows/login/login_windows.h"

#include "windows/login/login_dlg.h"

namespace {
uint32_t g_gradeTime = 0;
}  // namespace

bool IsLoginDlgOpen() { return GetLoginDlg() != nullptr; }
void OpenPlayTimeGradeWindow(uint32_t milliseconds) { g_gradeTime = milliseconds; }
uint32_t GetPlayTimeGradeWindowTime() { return g_gradeTime; }
