#include "protocol/point_shop.h"

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "windows/card/chip_shop.h"
#include "windows/shop/catalogue_shops.h"

namespace {

constexpr size_t kPointShopNameChars = 127;
constexpr size_t kPointShopTextChars = 256;

// The names and ids of an open message; false when they do not pair up.
bool ReadCategories(wire::Span<const char*> names, wire::Span<uint32_t> ids, std::vector<std::u16string>& outNames,
                    std::vector<uint32_t>& outIds) {
    if (names.count != ids.count) {
        WriteClientLogF(1, 0, "shop: %d category names for %d ids; dropped", names.count, ids.count);
        return false;
    }
    for (int32_t i = 0; i < names.count; ++i) {
        outNames.push_back(ReceivedText(names[i], kPointShopNameChars + 1));
        outIds.push_back(ids[i]);
    }
    return true;
}


}  // namespace

int32_t OnPointShopOpen(const RecordView<PointShopOpenInfoMsg>& msg) {
    using namespace point_shop;
    std::vector<std::u16string> names;
    std::vector<uint32_t> ids;
    if (!ReadCategories(msg.Get<CategoryNames>(), msg.Get<CategoryIds>(), names, ids)) return 0;
    EventWords().Word(0).Post(kEventPointShopOpen);
    CPointShopWindow& shop = CPointShopWindow::Instance();
    shop.SetCategoryNames(std::move(names), ids);
    shop.SetCurrency(msg.Get<Currency>());
    const CMyPlayerChara* me = OwnPlayerChara();
    if (!me) return 0;
    const HoldingsBlock& h = me->GetHoldings();
    PointShopMoney money;
    money.points = msg.Get<Points>();
    money.currency = msg.Get<Currency>();
    money.firstValue = {msg.Get<FirstValue>(), msg.Get<FirstValue>()};
    money.secondValue = msg.Get<SecondValue>();
    money.holdings = {h.Sum(0, 3), h.Sum(8, 11), h.Sum(12, 15), h.Word(4), h.Word(12)};
    shop.SetMoney(money);
    return 0;
}

int32_t OnPointShopCategory(const RecordView<PointShopCategoryMsg>& msg) {
    CPointShopWindow::Instance().SelectCategory(msg.Get<point_shop::CategoryId>());
    return 0;
}

int32_t OnPointShopItem(const RecordView<PointShopItemMsg>& msg) {
    using namespace point_shop;
    CPointShopWindow::Instance().AddEntry(
        {msg.Get<ItemId>(), {msg.Get<Value>()}, ReceivedText(msg.Get<Text>().Text(), kPointShopTextChars + 1)});
    return 0;
}

int32_t OnPointShopItemsEnd(const RecordView<PointShopItemsEndMsg>&) {
    CPointShopWindow::Instance().Rebuild();
    return 0;
}

int32_t OnPointShopBuyResult(const RecordView<PointShopBuyResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<point_shop::Result>());
    CPointShopWindow& shop = CPointShopWindow::Instance();
    if (result == 0) {
        shop.Close();
    } else if (result == -3 && shop.Currency() == 0) {
        LogSystemLine(LookupTextF("GAME_POINTSHOP_BUY_ERROR-3_1"));
    } else {
        LogSystemLine(LookupTextF("GAME_POINTSHOP_BUY_ERROR%d", result));
    }
    return 0;
}

int32_t OnChipShopOpen(const RecordView<ChipShopOpenMsg>& msg) {
    using namespace point_shop;
    const wire::Span<const char*> names = msg.Get<CategoryNames>();
    const wire::Span<uint32_t> ids = msg.Get<CategoryIds>();
    std::vector<std::u16string> typeNames;
    for (int32_t i = 0; i < names.count; ++i) typeNames.push_back(ReceivedText(names[i], kPointShopNameChars + 1));
    std::vector<uint32_t> typeIds(ids.data, ids.data + ids.count);
    EventWords().Word(0).Post(kEventChipShopOpen);
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    shop.SetTypeNames(std::move(typeNames));
    shop.SetTypeIds(typeIds.data(), static_cast<int32_t>(typeIds.size()));
    if (const CMyPlayerChara* me = OwnPlayerChara()) {
        const HoldingsBlock& h = me->GetHoldings();
        const auto amount = [&h](int32_t low) {
            return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(h.Word(low + 1))) << 32 |
                                        static_cast<uint32_t>(h.Word(low)));
        };
        shop.SetHolding1(amount(28));
        shop.SetHolding2(amount(30));
    }
    return 0;
}

int32_t OnChipShopType(const RecordView<ChipShopTypeMsg>& msg) {
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    shop.BeginList();
    shop.SelectTypeById(static_cast<int32_t>(msg.Get<point_shop::CategoryId>()));
    return 0;
}

int32_t OnChipShopItem(const RecordView<ChipShopItemMsg>& msg) {
    using namespace point_shop;
    // The prices are signed 32-bit values on the wire.
    CDemChipShopMng::Instance().AddExhibit(static_cast<int32_t>(msg.Get<Values>(0)),
                                           static_cast<int32_t>(msg.Get<Values>(1)),
                                           static_cast<int32_t>(msg.Get<ItemId>()),
                                           ReceivedText(msg.Get<Text>().Text(), kPointShopTextChars + 1));
    return 0;
}

int32_t OnChipShopItemsEnd(const RecordView<ChipShopItemsEndMsg>&) {
    CDemChipShopMng::Instance().EndList();
    return 0;
}

int32_t OnChipShopBuyResult(const RecordView<ChipShopBuyResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<point_shop::Result>());
    if (result <= -1 && result >= -4) LogSystemLine(LookupTextF("GAME_CHIPSHOP_ERROR_%d", -result - 1));
    return 0;
}
