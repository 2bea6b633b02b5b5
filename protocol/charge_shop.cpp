/*
 * Feeds the charge shop and the gifts from server messages. Opening sets the points, categories
 * and load; a category's items come as a start that empties the catalog, one message per item, and
 * an end. Purchase and gift results pass on the points or settle a single gift.
 */
#include "protocol/charge_shop.h"

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/text/text_table.h"
#include "protocol/event_words.h"
#include "protocol/point_shop.h"
#include "session/server_link.h"
#include "protocol/system_line.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/social/gift_mng.h"
#include "windows/social/gift_windows.h"

namespace {

constexpr size_t kChargeShopTextChars = 256;

}  // namespace

int32_t OnChargeShopOpen(const RecordView<ChargeShopOpenMsg>& msg) {
    using namespace charge_shop;
    // The window's opening is a deferred event; the shop's values are filled in by the rest of
    // this call.
    EventWords().Word(0).Post(kEventChargeShopOpen);
    CChargeShopManager& shop = CChargeShopManager::Instance();
    const auto balance = static_cast<int32_t>(msg.Get<Points>());
    shop.SetBalance(balance);
    // The remainder starts equal to the balance: 500 points give 500 for both.
    shop.SetRemainder(balance);
    shop.SetSpecialPoints(0);
    const wire::Span<uint32_t> ids = msg.Get<CategoryIds>();
    shop.SetCategoryNames(ShopCategoryNames(msg.Get<CategoryNames>()),
                          std::vector<int32_t>(ids.data, ids.data + ids.count));
    // Without an own player the shop's load is left as it was.
    if (const CMyPlayerChara* me = OwnPlayerChara()) shop.SetLoadFromHoldings(OwnHoldingWords(*me));
    return 0;
}

int32_t OnChargeShopCategory(const RecordView<ChargeShopCategoryMsg>& msg) {
    CChargeShopManager& shop = CChargeShopManager::Instance();
    // The item messages that follow append to the catalog, so the previous category's entries have
    // to go first.
    shop.ClearCatalog();
    shop.SetCurrentCategory(static_cast<int32_t>(msg.Get<charge_shop::CategoryId>()));
    return 0;
}

int32_t OnChargeShopItem(const RecordView<ChargeShopItemMsg>& msg) {
    using namespace charge_shop;
    CChargeShopManager::Instance().AddCatalogEntry(static_cast<int32_t>(msg.Get<Price>()),
                                                   static_cast<int32_t>(msg.Get<ItemId>()),
                                                   ReceivedText(msg.Get<Description>().Text(), kChargeShopTextChars));
    return 0;
}

int32_t OnChargeShopItemsEnd(const RecordView<ChargeShopItemsEndMsg>&) {
    CChargeShopManager::Instance().EndCatalog();
    return 0;
}

int32_t OnChargeShopBuyResult(const RecordView<ChargeShopBuyResultMsg>& msg) {
    OnChargeShopBalance(static_cast<int32_t>(msg.Get<charge_shop::Points>()));
    return 0;
}

int32_t OnGiftResult(const RecordView<GiftResultMsg>& msg) {
    using namespace charge_shop;
    OnChargeShopGiftResult(static_cast<int32_t>(msg.Get<Result>()), static_cast<int32_t>(msg.Get<Points>()));
    return 0;
}

int32_t OnGiftReceiveResult(const RecordView<GiftReceiveResultMsg>& msg) {
    using namespace charge_shop;
    // Read as signed, so the word 0xFFFFFFFF becomes -1. Results other than -1, 0 and 1 do
    // nothing.
    const auto kind = static_cast<int32_t>(msg.Get<Result>());
    const uint32_t gift = msg.Get<charge_shop::GiftId>();
    if (kind == -1) {
        AddLogMessage(kSystemLogChannel, LookupTextF("GAME_SMSG_GIFT_SYSTEM_R_RESULT%d", 1).c_str());
    } else if (kind == 0) {
        OnGiftAccepted(static_cast<int32_t>(gift));
    } else if (kind == 1) {
        CGiftMng::GetInstance().DeleteGift(static_cast<int32_t>(gift));
        // Checked after the deletion, so the gift just removed no longer counts. The icon stays
        // while another unopened gift is left.
        if (!CGiftMng::GetInstance().HasUnopenedGift()) CloseGiftIconWnd();
    }
    return 0;
}
