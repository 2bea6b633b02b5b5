#pragma once
// The battle status window ("BtlStatusWin") and the character information
// windows as the status handlers reach them: opening or refreshing the
// battle status window, and updating the information windows that show a
// character. Each call is recorded so the handlers' effects can be seen.
#include <cstdint>
#include <vector>

// Opens the battle status window, or refreshes it when it is open.
void OpenBattleStatusWnd();
int32_t GetBattleStatusWndOpenCount();

// Updates the character information windows that show the object.
void UpdateCharaInfoWndsFor(int32_t objectId);
const std::vector<int32_t>& GetCharaInfoWndUpdates();
// Closes the character information windows that show the object.
void CloseCharaInfoWndsFor(int32_t objectId);
const std::vector<int32_t>& GetCharaInfoWndCloses();

// Back to a fresh start (tests, logout).
void ResetStatusWindowRecords();
