#pragma once
// The loading screen's holders: each open adds a hold, each release drops
// one, and the window closes when the last lets go.
#include <cstdint>

// Adds a hold; creates the window when it does not exist and activates it.
void OpenLoadingScreen();
// Drops one hold; the window closes at zero or below.
void ReleaseLoadingScreen();
// Closes the window whatever the holds (the count becomes -1, or 0 when a
// window was open) and removes the prepared character.
void CloseLoadingScreen();
bool IsLoadingScreenCreated();
int32_t GetLoadingScreenHolds();
// The loading task's draw callback: the window's pass.
void DrawLoadingScreen(int32_t pass);
