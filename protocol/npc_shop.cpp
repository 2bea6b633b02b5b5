/*
 * Repacks the shop lists into a flat run of words posted as a deferred event, then stores the
 * balance they carry in the own player. The word order is the event's layout, so the reader of the
 * event depends on it.
 */
#include "protocol/npc_shop.h"

#include "chara/chara_manager.h"
#include "protocol/event_words.h"

namespace {

constexpr size_t kBuyListTrailingBytes = 40;

}  // namespace

void StoreShopBankBalance(uint64_t balance) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (CMyPlayerChara* me = manager ? manager->GetMyPlayerChara() : nullptr) me->SetShopValue(balance);
}

int32_t OnShopBuyList(const RecordView<ShopBuyListMsg>& msg) {
    using namespace npc_shop;
    const wire::Span<uint32_t> ids = msg.Get<ItemIds>();
    // The event carries the low 32 bits of this value, while the player gets all 64: 4294967301
    // posts as 5 but is stored whole.
    const uint64_t c = msg.Get<ValueC>();
    EventWords words;
    words.Word(0)
        .Word(msg.Get<ShopValue>())
        .Word(static_cast<uint32_t>(ids.count))
        .Word(static_cast<uint32_t>(msg.Get<BuyValueB>()))
        .Word(static_cast<uint32_t>(c))
        .Word(msg.Get<Mode>())
        .Word(0)
        .Word(0);
    // The ids follow eight head words, the third of which is their count; 13 ids make 21 words
    // before the zero bytes.
    for (int32_t i = 0; i < ids.count; ++i) words.Word(ids[i]);
    words.Zeros(kBuyListTrailingBytes).Post(kEventShopBuy);
    StoreShopBankBalance(c);
    return 0;
}

int32_t OnShopSellList(const RecordView<ShopSellListMsg>& msg) {
    using namespace npc_shop;
    const uint64_t c = msg.Get<ValueC>();
    EventWords()
        .Word(msg.Get<ShopValue>())
        .Word(msg.Get<SellValueB>())
        .Word(static_cast<uint32_t>(c))
        .Zeros(12)
        .Post(kEventShopSell);
    StoreShopBankBalance(c);
    return 0;
}
