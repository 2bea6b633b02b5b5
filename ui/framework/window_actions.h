#pragma once
// The routines of other window families that the heads-up windows run by
// name ("ToggleItemWindow", "ResetQuestWndPosition", "RefreshStatusUpWin"
// ...): each family registers its own when it is built, so the menu, the tool
// bar, the default windows and the position reset reach every family without
// knowing it. Main thread only.
#include <functional>
#include <string>

// Registers (a null routine removes) the routine of a name.
void RegisterWindowAction(const std::string& name, std::function<void()> action);
// Runs the routine of a name; false when none is registered.
bool RunWindowAction(const std::string& name);
bool HasWindowAction(const std::string& name);
