#pragma once
// The shortcut menu's own popup: closed whenever the popup menus close.
void CloseShortcutPopupMenu();
