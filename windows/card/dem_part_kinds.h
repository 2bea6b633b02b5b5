#pragma once
// The DEM part switch window's kind names "GAME_PARTSSWITCH_0" to "_5" for
// its kind menu, built once the text table is loaded. The window comes with
// its family.
#include <cstdint>

constexpr int32_t kDemPartKinds = 6;

void BuildDemPartKindNames();
// Empty for a kind out of range.
const char16_t* GetDemPartKindName(int32_t kind);
