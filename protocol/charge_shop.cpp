#include "protocol/charge_shop.h"

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/social/gift_mng.h"
#include "windows/social/gift_windows.h"

namespace {

constexpr size_t kChargeShopTextChars = 256;

std::u16string Wide(const char* utf8) {
    std::u16string wide(kChargeShopTextChars, u'\0');
    Utf8ToWide(utf8, wide.data(), static_cast<int>(kChargeShopTextChars));
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    return wide;
}

// "$R" marks become line breaks.
std::u16string WithLineBreaks(std::u16string text) {
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + 1)) {
        text.replace(at, 2, u"\n");
    }
    return text;
}

}  // namespace

int32_t OnChargeShopOpen(const RecordView<ChargeShopOpenMsg>& msg) {
    using namespace charge_shop;
    const wire::Span<const char*> names = msg.Get<CategoryNames>();
    const wire::Span<uint32_t> ids = msg.Get<CategoryIds>();
    if (names.count != ids.count) {
        WriteClientLogF(1, 0, "charge shop: %d category names for %d ids; dropped", names.count, ids.count);
        return 0;
    }
    EventWords().Word(0).Post(kEventChargeShopOpen);
    CChargeShopManager& shop = CChargeShopManager::Instance();
    shop.SetPoints(msg.Get<Points>());
    std::vector<ChargeShopCategory> categories;
    for (int32_t i = 0; i < names.count; ++i) categories.push_back({Wide(names[i]), ids[i]});
    shop.SetCategories(std::move(categories));
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (const CMyPlayerChara* me = manager ? manager->GetMyPlayerChara() : nullptr) {
        const HoldingsBlock& h = me->GetHoldings();
        shop.SetPointSums({h.Sum(8, 11), h.Word(12), h.Sum(12, 15), h.Sum(0, 3), h.Word(4)});
    }
    return 0;
}

int32_t OnChargeShopCategory(const RecordView<ChargeShopCategoryMsg>& msg) {
    CChargeShopManager::Instance().ShowCategory(msg.Get<charge_shop::CategoryId>());
    return 0;
}

int32_t OnChargeShopItem(const RecordView<ChargeShopItemMsg>& msg) {
    using namespace charge_shop;
    ChargeShopEntry entry;
    entry.entryId = msg.Get<EntryId>();
    entry.itemId = msg.Get<ItemId>();
    if (const ItemMasterRecord* item = FindKnownItem(static_cast<int32_t>(entry.itemId))) {
        entry.name = item->name;
    }
    entry.description = WithLineBreaks(Wide(msg.Get<Description>().Text()));
    CChargeShopManager::Instance().AddEntry(std::move(entry));
    return 0;
}

int32_t OnChargeShopItemsEnd(const RecordView<ChargeShopItemsEndMsg>&) {
    CChargeShopManager::Instance().FinishList();
    return 0;
}

int32_t OnChargeShopBuyResult(const RecordView<ChargeShopBuyResultMsg>& msg) {
    CChargeShopManager::Instance().SetPoints(msg.Get<charge_shop::Points>());
    return 0;
}

int32_t OnGiftResult(const RecordView<GiftResultMsg>& msg) {
    using namespace charge_shop;
    const auto result = static_cast<int32_t>(msg.Get<Result>());
    if (result == 0) CChargeShopManager::Instance().SetPoints(msg.Get<Points>());
    const int64_t key = -static_cast<int64_t>(result);
    AddLogMessage(kSystemLogChannel, LookupTextF("GAME_SMSG_GIFT_SYSTEM_RESULT%lld", static_cast<long long>(key)).c_str());
    const std::u16string box = LookupTextF("GAME_SMSG_GIFT_SYSTEM_MESSAGE%lld", static_cast<long long>(key));
    ShowMsgBox(u"", box.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    return 0;
}

int32_t OnGiftReceiveResult(const RecordView<GiftReceiveResultMsg>& msg) {
    using namespace charge_shop;
    const auto kind = static_cast<int32_t>(msg.Get<Result>());
    const uint32_t gift = msg.Get<GiftId>();
    if (kind == -1) {
        AddLogMessage(kSystemLogChannel, LookupTextF("GAME_SMSG_GIFT_SYSTEM_R_RESULT%d", 1).c_str());
    } else if (kind == 0) {
        OnGiftAccepted(static_cast<int32_t>(gift));
    } else if (kind == 1) {
        CGiftMng::GetInstance().DeleteGift(static_cast<int32_t>(gift));
        if (!CGiftMng::GetInstance().HasUnopenedGift()) CloseGiftIconWnd();
    }
    return 0;
}
