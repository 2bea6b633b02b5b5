/*
 * Holds the single mission record, created on the first call.
 */
#include "chara/mission_state.h"

MissionState& GetMissionState() {
    static MissionState state;
    return state;
}
