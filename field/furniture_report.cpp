/*
 * Logs one message when the player is on a castle map of the own ring and some furniture there is
 * hidden.
 */
#include "field/furniture_report.h"

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"
#include "field/field_map.h"
#include "game/own_castle.h"
#include "services/log/log_lines.h"

void ReportHiddenFurniture() {
    const int32_t kind = MapKindOfId(CFieldMap::Instance().GetCurrentMapId());
    if (kind != 12 && kind != 13) return;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
    // Without an own player, or with one of another ring, nothing is logged.
    if (me == nullptr || me->GetRingId() != GetOwnCastleState().castleRingId) return;
    for (const auto& [id, chara] : manager->Map(CCharacterManager::kFurniture)) {
        const auto* f = dynamic_cast<const CFurniture*>(chara.get());
        if (f == nullptr || !f->IsHidden()) continue;
        AddLogMessage(0, LookupTextF("%s", "GAME_FURNITURELIST_HIDE_MSG").c_str());
        // The first hidden piece is enough, so a call logs the message at most once.
        return;
    }
}
