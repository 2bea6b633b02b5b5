/*
 * Hands out each state record as a function-local static, built on the first call and returned by
 * reference, so callers share and may write one instance.
 */
#include "game/castle_state.h"

HousingPlacementState& GetHousingPlacementState() {
    static HousingPlacementState state;
    return state;
}

bool HasRoomPermission() { return GetHousingPlacementState().housingMode; }

FCastleInfo& GetFCastleInfo() {
    static FCastleInfo info;
    return info;
}

void ResetFCastleInfo() { GetFCastleInfo() = FCastleInfo{}; }

GardenPartState& GetGardenPartState() {
    static GardenPartState state;
    return state;
}

int8_t& CastleWaterValue() {
    static int8_t value = 0;
    return value;
}
