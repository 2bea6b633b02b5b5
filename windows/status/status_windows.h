#pragma once
// The transmigration add window and the another-world talewind windows as
// the status handlers reach them. Least versions: each counts its refreshes,
// so the handlers' effects can be seen; drawing and the player's commands
// come with the windows. Main thread only.
#include <cstdint>

// The transmigration add window and the another-world talewind windows.
void RefreshTransMigrationAddWnd();
int32_t GetTransMigrationAddRefreshes();
void RefreshTalewindWindows();
int32_t GetTalewindWindowRefreshes();

// Back to a fresh start (tests, logout).
void ResetStatusWindows();
