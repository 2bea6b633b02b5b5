#pragma once
// The transmigration add window as the status handlers reach it. Least
// version: it counts its refreshes,
// so the handlers' effects can be seen; drawing and the player's commands
// come with the windows. Main thread only.
#include <cstdint>

// The transmigration add window.
void RefreshTransMigrationAddWnd();
int32_t GetTransMigrationAddRefreshes();

// Back to a fresh start (tests, logout).
void ResetStatusWindows();
