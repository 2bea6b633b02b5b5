/*
 * Describes four heads-up windows to the window registry, each by a name, a close routine, an open
 * test and a close order, and opens them in a fixed sequence at game entry.
 */
#include "ui/framework/hud_windows.h"

#include "services/window_registry.h"
#include "ui/framework/main_win.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"

namespace {

// Places in the close-all order: after the inventory and status windows.
constexpr int32_t kHudCloseOrder = 200;

void Register(const char* name, void (*close)(), bool (*isOpen)(), int32_t place) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    // The order values run from 200 for the shortcut bar (place 0) to 203 for the shortcut menu
    // (place 3), so each window has its own place.
    entry.closeOrder = kHudCloseOrder + place;
    RegisterGameWindow(std::move(entry));
}

}  // namespace

void RegisterHudWindows() {
    Register("ShortcutWnd", SaveShortcutWnd, IsShortcutWndOpen, 0);
    Register("ShortcutToolWnd", CloseShortcutToolWnd, IsShortcutToolWndOpen, 1);
    Register("MainWin", CloseMainWin, IsMainWinOpen, 2);
    Register("ShortcutMenuWnd", CloseShortcutMenuWnd, IsShortcutMenuWndOpen, 3);
    RegisterChoiceWindows();
    RegisterWindowAction("ResetShortcutWndPosition", ResetShortcutWndPosition);
    RegisterWindowAction("ResetShortcutMenuWndPosition", ResetShortcutMenuWndPosition);
}

void OpenGameEntryHudWindows() {
    OpenMainWin();
    OpenDefaultWindows();
    OpenShortcutWnd();
    OpenShortcutToolWnd();
    OpenShortcutMenuWnd();
}
