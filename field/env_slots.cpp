/*
 * Free functions that pass each call on to the environment effects held by the field map
 * singleton; no state is kept here.
 */
#include "field/env_slots.h"

#include "field/env_effect.h"
#include "field/field_map.h"

namespace {
CEnvEffectManager& Manager() { return CFieldMap::Instance().EnvEffects(); }
}  // namespace

void ResetEnvironmentEffects() { Manager().ResetEnvironmentValues(); }

void ClearPendingEnvironmentValues() { Manager().ClearEnvironmentValues(); }

void ApplyEnvironmentValue(uint32_t value, int32_t group, int32_t slot) {
    Manager().ApplyEnvironmentValue(value, group, slot);
}

uint32_t CurrentEnvironmentValue() {
    const int32_t mapId = CFieldMap::Instance().GetCurrentMapId();
    // An id of 0 or below goes in as 0, so a negative one cannot wrap to a huge value.
    return Manager().CurrentEnvironmentValue(mapId > 0 ? static_cast<uint32_t>(mapId) : 0u);
}

int32_t CurrentEnvironmentMapKind() { return CEnvEffectManager::MapKindOfValue(CurrentEnvironmentValue()); }
