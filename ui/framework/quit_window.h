#pragma once
// The quit confirmation window and the popup window slot of the interface.
#include <cstdint>

// Opens the quit confirmation window when none is open.
void ShowQuitWin(bool golemShopOpen);
bool IsQuitWinOpen();
void CloseQuitWin();

// The open popup window (a menu or a small choice window), if any.
void SetPopupWindowOpen(bool open);
bool IsPopupWindowOpen();
// Closes the open popup window, if any, and forgets it.
void ClosePopupWindow();
