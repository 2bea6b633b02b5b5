#include "ui/framework/shortcut_menu.h"

// The shortcut menu is not built yet, so it never has a popup open.
void CloseShortcutPopupMenu() {}
