/*
 * Keeps a sound-effect controller pointer and three motion flag words for callers that don't hold
 * the manager, whose own copy covers the first word only and is updated on each set.
 */
#include "chara/chara_mng_services.h"

#include "chara/chara_manager.h"

namespace {
CCtrl_SndSE* g_seControl = nullptr;
uint32_t g_motionFlags[3] = {0, 0, 0};
}  // namespace

CCtrl_SndSE* GetCharaMngSEControl() { return g_seControl; }
void SetCharaMngSEControl(CCtrl_SndSE* control) { g_seControl = control; }

void SetPlayerMotionFlags(uint32_t a, uint32_t b, uint32_t c) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->SetPlayerMotionFlags(a);
    g_motionFlags[0] = a;
    g_motionFlags[1] = b;
    g_motionFlags[2] = c;
}

uint32_t GetPlayerMotionFlags(int32_t index) { return index >= 0 && index < 3 ? g_motionFlags[index] : 0; }

void ChangePlayerMotionFlags(int32_t mode, uint32_t bits) {
    const uint32_t now = g_motionFlags[0];
    switch (mode) {
        case 0: SetPlayerMotionFlags(0, g_motionFlags[1], g_motionFlags[2]); break;
        // With word 0x7 and bits 0x2 this leaves 0x5; mode 2 with bits 0x8 would give 0xF.
        case 1: SetPlayerMotionFlags(now & ~bits, g_motionFlags[1], g_motionFlags[2]); break;
        case 2: SetPlayerMotionFlags(now | bits, g_motionFlags[1], g_motionFlags[2]); break;
        default: break;
    }
}

