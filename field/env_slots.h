#pragma once
// The field's environment values by group and slot, as the game messages use
// them: staged dungeons put a value (map-like, 80260000) in force for one slot
// of a group, read the value in force and reset the slots; a map change clears
// them. They live in the field map's environment effects (CEnvEffectManager);
// the current map's id is the value in force while none is applied. Main
// thread only.
#include <cstdint>

// Empties the slots; the value in force stays.
void ResetEnvironmentEffects();
// Empties the slots and drops the value in force: the map's own applies.
void ClearPendingEnvironmentValues();
// Puts the value in (group, slot) and in force.
void ApplyEnvironmentValue(uint32_t value, int32_t group, int32_t slot);
// The value in force, else the current map's id.
uint32_t CurrentEnvironmentValue();
// The map kind of the value in force (17: numbers grow with the camera
// distance).
int32_t CurrentEnvironmentMapKind();
