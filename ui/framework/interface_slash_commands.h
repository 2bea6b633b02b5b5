#pragma once
// The slash commands of the interface itself: the system window and the
// status icon window toggled through their families' window actions, the
// help page, and the shortcut bar's pages. Registered once at start-up.

void RegisterInterfaceSlashCommands();
