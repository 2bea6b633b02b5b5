#include "ui/framework/quit_window.h"

namespace {
bool g_quitOpen = false;
bool g_popupOpen = false;
}  // namespace

void ShowQuitWin(bool) { g_quitOpen = true; }
bool IsQuitWinOpen() { return g_quitOpen; }
void CloseQuitWin() { g_quitOpen = false; }

void SetPopupWindowOpen(bool open) { g_popupOpen = open; }
bool IsPopupWindowOpen() { return g_popupOpen; }
void ClosePopupWindow() { g_popupOpen = false; }
