#pragma once
// The routines of other window families that the heads-up windows run by
// name ("ToggleItemWindow", "ResetQuestWndPosition", "RefreshStatusUpWin"
// ...): each family registers its own when it is built, so the menu, the tool
// bar, the default windows and the position reset reach every family without
// knowing it. Main thread only.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Registers (a null routine removes) the routine of a name.
void RegisterWindowAction(const std::string& name, std::function<void()> action);
// Runs the routine of a name; false when none is registered (the first call
// of such a name writes a line to the client log).
bool RunWindowAction(const std::string& name);
bool HasWindowAction(const std::string& name);

// The routines the heads-up windows run from their tables (null: the entry
// runs no routine): the shortcut menu's actions, the tool bar's functions,
// the default windows' toggles (by their settings key) and the position
// resets.
extern const std::array<const char*, 48> kShortcutMenuWindowActions;
extern const std::array<const char*, 15> kShortcutToolWindowActions;
extern const std::array<std::pair<const char*, const char*>, 6> kDefaultWindowToggles;
extern const std::array<const char*, 31> kPositionResetActions;
// Names that the client runs and that no family of this layer registers: the
// window families above register most of them at start-up, the rest belong
// to windows not built yet. The layer's test checks every name it finds run
// against this list and the families it can see.
const std::vector<std::string>& WindowActionsNotBuilt();
