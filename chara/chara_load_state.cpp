/*
 * Stores the two load flags, dropping other bits: 7 becomes 3.
 */
#include "chara/chara_load_state.h"

namespace {
int32_t g_loadOver = 0;
}  // namespace

void SetMyPlayerLoadOver(int32_t bits) { g_loadOver = bits & (kLoadCapacityOver | kLoadPayloadOver); }
int32_t GetMyPlayerLoadOver() { return g_loadOver; }
