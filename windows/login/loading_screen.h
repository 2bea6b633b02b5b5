#pragma once
// The loading screen window shown while a map loads: held by a count, so
// that nested holders keep it up until the last lets go.
#include <cstdint>

// Opens the window, or adds a hold to the open one.
void OpenLoadingScreen();
// Drops one hold; the window closes at zero.
void ReleaseLoadingScreen();
bool IsLoadingScreenCreated();
int32_t GetLoadingScreenHolds();
// Draws the window for the render pass.
void DrawLoadingScreen(int32_t pass);
