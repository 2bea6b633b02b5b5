/*
 * Received shop records are copied into two singletons, CPointShopManager for the point shop and
 * CDemChipShopMng for the chip shop. Both shops follow the same path: an open record posts a
 * deferred event and hands over category names and ids, a category record starts a new list, each
 * item record adds one entry, and an end record finishes the list. The item handlers do not check
 * that a list was started, so they depend on the server's order of records. The handlers return 0
 * in every case, also when there is no own player.
 */
#include "protocol/point_shop.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "windows/card/chip_shop.h"
#include "windows/charge_shop/point_shop_manager.h"

namespace {

constexpr size_t kPointShopNameChars = 127;
constexpr size_t kPointShopTextChars = 256;

}  // namespace

// The names keep their wire order, because name i belongs to id i of the separate id list. A count
// of zero gives an empty vector.
std::vector<std::u16string> ShopCategoryNames(wire::Span<const char*> names) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < names.count; ++i) out.push_back(ReceivedText(names[i], kPointShopNameChars + 1));
    return out;
}

// The words are copied by index, 0 to 15, so the shop gets a snapshot that does not follow later
// changes of the holdings.
std::array<int32_t, 16> OwnHoldingWords(const CMyPlayerChara& me) {
    std::array<int32_t, 16> words{};
    for (int32_t i = 0; i < 16; ++i) words[static_cast<size_t>(i)] = me.GetHoldings().Word(i);
    return words;
}

int32_t OnPointShopOpen(const RecordView<PointShopOpenInfoMsg>& msg) {
    using namespace point_shop;
    // The event is posted before the own player is looked up, so the opening is announced even
    // when the handler stops early below.
    EventWords().Word(0).Post(kEventPointShopOpen);
    CPointShopManager& shop = CPointShopManager::Instance();
    const wire::Span<uint32_t> ids = msg.Get<CategoryIds>();
    // The ids are copied out of the record and converted from unsigned to signed one by one.
    shop.SetCategoryNames(ShopCategoryNames(msg.Get<CategoryNames>()),
                          std::vector<int32_t>(ids.data, ids.data + ids.count));
    const CMyPlayerChara* me = OwnPlayerChara();
    // Without an own player the names and ids are already set, but the amounts and the load
    // figures are left as they were.
    if (me == nullptr) return 0;
    shop.SetOpeningValue(msg.Get<Points>());
    shop.SetCurrencyKind(msg.Get<Currency>());
    // FirstValue feeds both the balance and the remainder, so the two start equal: a received 500
    // sets both to 500.
    shop.SetBalance(static_cast<int64_t>(msg.Get<FirstValue>()));
    shop.SetRemainder(static_cast<int64_t>(msg.Get<FirstValue>()));
    shop.SetBankBalance(static_cast<int64_t>(msg.Get<SecondValue>()));
    shop.SetLoadFromHoldings(OwnHoldingWords(*me));
    return 0;
}

int32_t OnPointShopCategory(const RecordView<PointShopCategoryMsg>& msg) {
    CPointShopManager& shop = CPointShopManager::Instance();
    // Clearing comes first so that the item records that follow do not join the entries of the
    // category shown before.
    shop.ClearCatalog();
    shop.SetCurrentCategory(static_cast<int32_t>(msg.Get<point_shop::CategoryId>()));
    return 0;
}

int32_t OnPointShopItem(const RecordView<PointShopItemMsg>& msg) {
    using namespace point_shop;
    // Price and item id are both plain 32-bit integers, so swapping these arguments would compile
    // without a warning.
    CPointShopManager::Instance().AddCatalogEntry(static_cast<int32_t>(msg.Get<Price>()),
                                                  static_cast<int32_t>(msg.Get<ItemId>()),
                                                  ReceivedText(msg.Get<Text>().Text(), kPointShopTextChars));
    return 0;
}

int32_t OnPointShopItemsEnd(const RecordView<PointShopItemsEndMsg>&) {
    CPointShopManager::Instance().EndCatalog();
    return 0;
}

int32_t OnPointShopBuyResult(const RecordView<PointShopBuyResultMsg>& msg) {
    // The code travels unsigned; the cast turns 0xFFFFFFFF back into -1 before it is passed on.
    OnPointShopBuyResultCode(static_cast<int32_t>(msg.Get<point_shop::Result>()));
    return 0;
}

int32_t OnChipShopOpen(const RecordView<ChipShopOpenMsg>& msg) {
    using namespace point_shop;
    const wire::Span<const char*> names = msg.Get<CategoryNames>();
    const wire::Span<uint32_t> ids = msg.Get<CategoryIds>();
    std::vector<std::u16string> typeNames;
    // The temporary vector lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::u16string& name : ShopCategoryNames(names)) typeNames.push_back(std::move(name));
    std::vector<uint32_t> typeIds(ids.data, ids.data + ids.count);
    EventWords().Word(0).Post(kEventChipShopOpen);
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    shop.SetTypeNames(std::move(typeNames));
    shop.SetTypeIds(typeIds.data(), static_cast<int32_t>(typeIds.size()));
    // A DEM character pays for chips with its base and job experience, the
    // two amounts the experience values (565) and the level-up (575) keep;
    // an amount the server sent as per mille instead (-1) holds nothing.
    if (OwnPlayerChara() != nullptr) {
        const PlayerHoldings& h = GetOwnPlayerInfo().holdings;
        // The clamp turns -1 into 0 and leaves an amount such as 2500 unchanged. Without an own
        // player both holdings keep their earlier values.
        shop.SetHolding1(std::max<int64_t>(h.baseExp, 0));
        shop.SetHolding2(std::max<int64_t>(h.jobExp, 0));
    }
    return 0;
}

int32_t OnChipShopType(const RecordView<ChipShopTypeMsg>& msg) {
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    // The list is begun before the type is selected, and the item records that follow fill it.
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
    // Codes -1 to -4 select the texts with suffix 0 to 3, so -3 reads GAME_CHIPSHOP_ERROR_2. Any
    // other code, 0 included, logs nothing.
    if (result <= -1 && result >= -4) LogSystemLine(LookupTextF("GAME_CHIPSHOP_ERROR_%d", -result - 1));
    return 0;
}
