#pragma once
// The character status windows' reset. Main thread only.
#include <cstdint>

// The transmigration add window's refresh (trans_migration_wnd.h).
void RefreshTransMigrationAddWnd();

// Back to a fresh start (tests, logout).
void ResetStatusWindows();
