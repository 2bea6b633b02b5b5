#include "windows/login/login_windows.h"

namespace {
bool g_loginOpen = false;
uint32_t g_gradeTime = 0;
}  // namespace

bool IsLoginDlgOpen() { return g_loginOpen; }
void SetLoginDlgOpen(bool open) { g_loginOpen = open; }
void OpenPlayTimeGradeWindow(uint32_t milliseconds) { g_gradeTime = milliseconds; }
uint32_t GetPlayTimeGradeWindowTime() { return g_gradeTime; }
