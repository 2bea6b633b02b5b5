/*
 * Shows the event or the table picture on the NPCs whose table row carries the table picture.
 * Setting the flag alone changes no figure, so it must be set before the apply call.
 */
#include "game/recycle_npc_figures.h"

#include "chara/chara_manager.h"
#include "data/monster_npc_tables.h"

namespace {
bool g_active = false;
std::function<void(int32_t, int32_t)>& Changer() {
    static std::function<void(int32_t, int32_t)> change;
    return change;
}
}  // namespace

void SetRecycleEventActive(bool active) { g_active = active; }
bool IsRecycleEventActive() { return g_active; }
void SetNpcFigureChanger(std::function<void(int32_t, int32_t)> change) { Changer() = std::move(change); }

void ApplyRecycleNpcFigures() {
    const int32_t picture = g_active ? kRecycleEventPicture : kRecycleTablePicture;
    CNPCContainer::Instance().ForEach([&](const NpcMasterRecord& row) {
        // Tests the table row, not the shown figure, so the same NPCs match again when the event
        // ends.
        if (row.pictureId != kRecycleTablePicture) return;
        if (Changer()) {
            Changer()(row.id, picture);
        } else if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
            manager->ChangeNpcFigure(row.id, picture);
        }
    });
}
