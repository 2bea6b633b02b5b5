#pragma once
// The field's environment values by group and slot: staged dungeons apply
// the environment of a value (a map-like number, 80260000) to one slot of a
// group, read the value in force and reset them. Least version: the values
// applied are kept; loading their environment comes with the environment
// records. Main thread only.
#include <cstdint>
#include <map>
#include <utility>

struct EnvironmentSlots {
    std::map<std::pair<int32_t, int32_t>, uint32_t> applied;  // (group, slot) -> value
    uint32_t current = 0;
    int32_t resets = 0;
};
EnvironmentSlots& GetEnvironmentSlots();

// Resets the environment effects: no slot applied.
void ResetEnvironmentEffects();
// Applies the value to (group, slot); it becomes the value in force.
void ApplyEnvironmentValue(uint32_t value, int32_t group, int32_t slot);
uint32_t CurrentEnvironmentValue();
