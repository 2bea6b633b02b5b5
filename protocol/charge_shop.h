/*
 * Names the fields of the shop and gift messages and lists them in wire order for each message
 * number. Tags are shared: Points serves 1600, 1621 and 1676, so changing its type alters all
 * three layouts.
 */
#pragma once
// The charge shop (1600 open, 1615-1617 a category's items, 1621 a purchase's
// points) and gifts (1676 the send result, 1681 the receive result).
#include <cstdint>

#include "session/message_layout.h"

namespace charge_shop {
struct Points : wire::u32 {};
struct CategoryNames : wire::strs<127, 64> {};
struct CategoryIds : wire::u32s<64> {};
struct CategoryId : wire::u32 {};
struct Price : wire::u32 {};
struct ItemId : wire::u32 {};
struct Description : wire::bytes<256> {};
// Holds the place of the first word of message 1621, so that Points is read from the second.
struct Ignored : wire::u32 {};
// The handlers cast it to a signed number, which makes -1 a possible result.
struct Result : wire::u32 {};
struct GiftId : wire::u32 {};
}  // namespace charge_shop

using ChargeShopOpenMsg =
    wire::Msg<1600, charge_shop::Points, charge_shop::CategoryNames, charge_shop::CategoryIds>;
using ChargeShopCategoryMsg = wire::Msg<1615, charge_shop::CategoryId>;
using ChargeShopItemMsg = wire::Msg<1616, charge_shop::Price, charge_shop::ItemId, charge_shop::Description>;
using ChargeShopItemsEndMsg = wire::Msg<1617>;
using ChargeShopBuyResultMsg = wire::Msg<1621, charge_shop::Ignored, charge_shop::Points>;
using GiftResultMsg = wire::Msg<1676, charge_shop::Result, charge_shop::Points>;
using GiftReceiveResultMsg = wire::Msg<1681, charge_shop::Result, charge_shop::GiftId>;

// Deferred event 27 opens the charge shop window.
constexpr int32_t kEventChargeShopOpen = 27;

int32_t OnChargeShopOpen(const RecordView<ChargeShopOpenMsg>& msg);
// Empties the catalog, so it has to be handled before the item messages of its category.
int32_t OnChargeShopCategory(const RecordView<ChargeShopCategoryMsg>& msg);
int32_t OnChargeShopItem(const RecordView<ChargeShopItemMsg>& msg);
int32_t OnChargeShopItemsEnd(const RecordView<ChargeShopItemsEndMsg>& msg);
int32_t OnChargeShopBuyResult(const RecordView<ChargeShopBuyResultMsg>& msg);
int32_t OnGiftResult(const RecordView<GiftResultMsg>& msg);
int32_t OnGiftReceiveResult(const RecordView<GiftReceiveResultMsg>& msg);
