/*
 * Reshapes the fraction between two keys in place, through a table indexed by easing type.
 * ApplyEase clamps the type first, so no value can index past the table.
 */
#include "core/anim/ease.h"

#include "core/memory/sp.h"

namespace vanta {
namespace {

void EaseLinear(float& t) { DoNothing(t); }
// Holds the from key's value until the next key is reached.
void EaseStep(float& t) { t = 0.0f; }
void EaseQuadIn(float& t) { t = t * t; }
void EaseQuadOut(float& t) { t = t * (2.0f - t); }
// The halves mirror each other and meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
void EaseQuadInOut(float& t) {
    if (t < 0.5f) {
        t = 2.0f * t * t;
    } else {
        float u = 1.0f - t;
        t = 1.0f - 2.0f * u * u;
    }
}
void EaseCubicIn(float& t) { t = t * t * t; }
void EaseCubicOut(float& t) {
    float u = 1.0f - t;
    t = 1.0f - u * u * u;
}
void EaseCubicInOut(float& t) {
    if (t < 0.5f) {
        t = 4.0f * t * t * t;
    } else {
        float u = 1.0f - t;
        t = 1.0f - 4.0f * u * u * u;
    }
}

}  // namespace

// The position in the table is the type number, so reordering entries changes how existing keys
// move.
const EaseFunction EaseTable[kEaseTypeCount] = {EaseLinear,  EaseStep,    EaseQuadIn,   EaseQuadOut,
                                                EaseQuadInOut, EaseCubicIn, EaseCubicOut, EaseCubicInOut};

uint8_t ClampEaseType(int32_t type) {
    if (type < 0) return 0;
    if (type >= kEaseTypeCount) return kEaseTypeCount - 1;
    return static_cast<uint8_t>(type);
}

void ApplyEase(uint8_t type, float& t) { EaseTable[ClampEaseType(type)](t); }

}  // namespace vanta
