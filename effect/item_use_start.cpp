#include "effect/item_use_start.h"

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_values.h"
#include "data/item_container.h"

namespace {
int32_t g_presentations = 0;
}  // namespace

int32_t PresentItemUseStart(const ItemUseStart& start) {
    const ItemMasterRecord* item = CItemContainer::Instance().Find(static_cast<int32_t>(start.itemId));
    const int32_t kind = item != nullptr ? item->kind : -1;
    if (kind == 14 || kind == 21) {
        ++g_presentations;
        return 0;
    }
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    auto* user = manager ? dynamic_cast<CClientBaseChara*>(manager->FindChara(static_cast<int32_t>(start.userId)))
                         : nullptr;
    if (user == nullptr) return 1;
    user->SetActionState(kind == 13 ? 4 : 3);
    if (user == CCharaMngForCli::GetMyPlayer()) GetOwnPlayerValues().itemActionValue = start.valueA;
    return 0;
}

int32_t GetItemPresentationStarts() { return g_presentations; }
