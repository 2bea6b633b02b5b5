#include "field/env_slots.h"

EnvironmentSlots& GetEnvironmentSlots() {
    static EnvironmentSlots slots;
    return slots;
}

void ResetEnvironmentEffects() {
    EnvironmentSlots& s = GetEnvironmentSlots();
    s.applied.clear();
    ++s.resets;
}

void ApplyEnvironmentValue(uint32_t value, int32_t group, int32_t slot) {
    EnvironmentSlots& s = GetEnvironmentSlots();
    s.applied[{group, slot}] = value;
    s.current = value;
}

uint32_t CurrentEnvironmentValue() { return GetEnvironmentSlots().current; }
