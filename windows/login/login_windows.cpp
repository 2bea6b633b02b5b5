/*
 * Forwards two calls to the login dialog lookup and the grade picture.
 */
#include "windows/login/login_windows.h"

#include "windows/login/info_images.h"
#include "windows/login/login_dlg.h"

bool IsLoginDlgOpen() { return GetLoginDlg() != nullptr; }
void OpenPlayTimeGradeWindow(uint32_t milliseconds) { OpenGradeInfoImage(milliseconds); }
