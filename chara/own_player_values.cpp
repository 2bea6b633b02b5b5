#include "chara/own_player_values.h"

void OwnPlayerValues::RecordDualJobValue(uint16_t index) {
    if (index > 0 && index < dualJobValues.size()) dualJobValues[index] = dualJobValue;
}

OwnPlayerValues& GetOwnPlayerValues() {
    static OwnPlayerValues values;
    return values;
}

void ResetOwnPlayerValues() { GetOwnPlayerValues() = OwnPlayerValues{}; }

MonsterGuideBits& GetMonsterGuideBits() {
    static MonsterGuideBits bits;
    return bits;
}
