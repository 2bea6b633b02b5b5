#pragma once
// The heads-up windows as the shell runs them: their close routines join the
// window registry (the close-all at logout saves and closes them), and the
// game-entry step opens them.
// Registers the main window, the shortcut bar, the tool bar, the shortcut
// menu and the ride and plain choice windows with the window registry, and
// their routines run by name.
void RegisterHudWindows();
// Game entry: the main window, the default windows, the shortcut bar and the
// tool bar, and last the shortcut menu.
void OpenGameEntryHudWindows();
