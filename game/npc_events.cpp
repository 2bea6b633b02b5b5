/*
 * Carries out NPC event commands by handing them to the character manager. Each function that acts
 * on an NPC fetches the manager anew and does nothing when there is none.
 */
#include "game/npc_events.h"

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"

namespace {

CCharaMngForCli* Manager() { return CCharaMngForCli::Get(); }

// Ids of 0 or below are logged and refused. Callers test the manager first, so nothing is logged
// without one.
bool RefuseId(int32_t npcId) {
    if (npcId > 0) return false;
    WriteClientLogF(1, 0, "Ignore Ev%d, already NPC-Appearing failed\n", npcId);
    return true;
}

}  // namespace

bool ShowEventNpc(int32_t npcId) {
    CCharaMngForCli* m = Manager();
    if (!m || RefuseId(npcId)) return false;
    return m->ShowNpc(npcId);
}

bool ShowEventNpcAt(int32_t npcId, int32_t cellX, int32_t cellY, int32_t directionCode, int32_t motion) {
    CCharaMngForCli* m = Manager();
    if (!m || RefuseId(npcId)) return false;
    return m->ShowNpcAt(npcId, cellX, cellY, directionCode, motion);
}

void HideEventNpc(int32_t npcId) {
    if (CCharaMngForCli* m = Manager()) m->DisappearNpc(npcId);
}

void SetEventNpcPicture(int32_t npcId, int32_t pictureId) {
    if (CCharaMngForCli* m = Manager()) m->ChangeNpcFigure(npcId, pictureId);
}

bool MoveEventNpc(const NpcMoveOrder& o) {
    CCharaMngForCli* m = Manager();
    // The cast also yields null for a character that is not a CNPC, so such an id returns false
    // too.
    auto* npc = m ? dynamic_cast<CNPC*>(m->FindNpc(o.npcId)) : nullptr;
    if (!npc) return false;
    // The move works in world units on the ground plane, hence x and z. A motionSpeedTenths of 15
    // becomes 1.5.
    const Vector3 centre = GetCharaWorld().CellToWorld(o.cellX, o.cellY);
    // The NPC's scripted move: the action plays on the way, the last value
    // once it arrives.
    npc->StartEventMove(static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.z), o.speed,
                        static_cast<int16_t>(o.direction), static_cast<int16_t>(o.moveKind), o.motion,
                        (o.motionFlag & 1) != 0, static_cast<float>(o.motionSpeedTenths) / 10.0f);
    npc->SetArrivalAction(static_cast<int16_t>(o.lastValue));
    return true;
}

// For example, code 3 gives 135 and code 9 gives kBetween[1], which is 47.
int32_t NpcMoveDirection(int8_t code) {
    static constexpr int32_t kBetween[8] = {22, 47, 112, 157, 202, 237, 290, 337};
    if (code == -1) return -1;
    if (code <= 7) return code * 45;
    if (code <= 15) return kBetween[code - 8];
    return -1;
}
