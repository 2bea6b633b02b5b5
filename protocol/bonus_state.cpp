/*
 * Applies received bonus changes to two stores, the own player's bonus list and the character
 * manager's timed list, and then refreshes the windows that depend on them. Two smaller handlers
 * pass the shop state and a flag straight on. Player and manager are looked up for each message
 * and may both be absent.
 */
#include "protocol/bonus_state.h"

#include "chara/chara_manager.h"
#include "game/item_manager.h"
#include "ui/framework/request_boxes.h"
#include "windows/card/material_window.h"
#include "windows/item/potential_force_window.h"
#include "windows/item/reinforce_window.h"
#include "windows/item/synthesis_window.h"
#include "windows/status/bonus_state_wnd.h"

namespace {

// Whether the bags (stores 2..5) hold an item of that id.
bool OwnsItemInBags(uint32_t itemId) {
    return CItemManager::Instance().CountItem(static_cast<int32_t>(itemId), 0, 0) > 0;
}

// Null while there is no manager, so callers test the result before using it.
CMyPlayerChara* Me() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? manager->GetMyPlayerChara() : nullptr;
}

// Called after both lists have changed, so that the windows read the new state.
void RefreshBonusWindows() {
    OpenBonusStateWnd();
    UpdateSyntheLevelStates();
    CReinforceWnd::RefreshTexts();
    RefreshPotentialForceWnd();
    CIrisCardExtensionWnd::Instance().RefreshIfOpen();
    CIrisCardAssembleWnd::Instance().RefreshIfOpen();
}

}  // namespace

int32_t OnBonusState(const RecordView<BonusStateMsg>& msg) {
    using namespace bonus_state;
    const BonusEntry bonus{msg.Get<BonusId>(), msg.Get<ItemId>(), msg.Get<ValueC>(), msg.Get<ValueD>()};
    // Both values must be zero: with valueC 0 and valueD 5 the bonus still counts as set.
    const bool cleared = bonus.valueC == 0 && bonus.valueD == 0;
    CMyPlayerChara* me = Me();
    if (cleared && me) me->RemoveBonus(bonus.id);
    // The manager's timed list is what the bonus strip shows and counts down.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        // Timed entries are keyed by the bonus id, not the item id, so a removal works even when
        // the message has no item.
        const auto key = static_cast<int32_t>(bonus.id);
        if (cleared) {
            manager->RemoveActiveItem(key);
        } else if (bonus.itemId != 0) {
            manager->AddTimedItem(key, static_cast<int32_t>(bonus.itemId), static_cast<int32_t>(bonus.valueC),
                                  static_cast<int32_t>(bonus.valueD));
        }
    }
    if (bonus.itemId != 0) {
        if (!cleared) {
            if (me) me->SetBonus(bonus);
        } else if (!OwnsItemInBags(bonus.itemId)) {
            // Offered only when the bonus has ended and no further item of that id is in the bags.
            ShowContinueMsgBox(bonus.itemId, 0, false, kMsgBoxOkCancel, kBonusContinueBoxMs, 0, 0, 0, 0, nullptr, 1);
        }
    }
    RefreshBonusWindows();
    return 0;
}

int32_t OnPlayerShopState(const RecordView<PlayerShopStateMsg>& msg) {
    using namespace bonus_state;
    if (CMyPlayerChara* me = Me()) me->SetShopState(msg.Get<ShopA>(), msg.Get<ShopB>(), msg.Get<ShopFlag>());
    return 0;
}

int32_t OnCharaManagerFlag(const RecordView<CharaManagerFlagMsg>& msg) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->SetLockHintFlag(msg.Get<bonus_state::Flag>());
    return 0;
}
