#pragma once
// The point shop (1580 open, 1583-1585 a category's items, 1587 a purchase's
// result) and the DEM chip shop (1590 open, 1593-1595 a type's items, 1597
// a purchase's result).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/message_layout.h"

namespace point_shop {
struct Points : wire::u32 {};
struct Currency : wire::u8 {};
struct FirstValue : wire::u64 {};
struct SecondValue : wire::u64 {};
struct CategoryIds : wire::u32s<64> {};
struct CategoryNames : wire::strs<127, 64> {};
struct CategoryId : wire::u32 {};
struct ItemId : wire::u32 {};
struct Price : wire::u32 {};
struct Values : wire::rep<2, wire::u32> {};
struct Text : wire::bytes<256> {};
struct Result : wire::u32 {};
}  // namespace point_shop

using PointShopOpenInfoMsg = wire::Msg<1580, point_shop::Points, point_shop::Currency, point_shop::FirstValue,
                                   point_shop::SecondValue, point_shop::CategoryIds, point_shop::CategoryNames>;
using PointShopCategoryMsg = wire::Msg<1583, point_shop::CategoryId>;
using PointShopItemMsg = wire::Msg<1584, point_shop::Price, point_shop::ItemId, point_shop::Text>;
using PointShopItemsEndMsg = wire::Msg<1585>;
using PointShopBuyResultMsg = wire::Msg<1587, point_shop::Result>;
using ChipShopOpenMsg = wire::Msg<1590, point_shop::CategoryIds, point_shop::CategoryNames>;
using ChipShopTypeMsg = wire::Msg<1593, point_shop::CategoryId>;
using ChipShopItemMsg = wire::Msg<1594, point_shop::Values, point_shop::ItemId, point_shop::Text>;
using ChipShopItemsEndMsg = wire::Msg<1595>;
using ChipShopBuyResultMsg = wire::Msg<1597, point_shop::Result>;

// Deferred events 28 and 34 open the point shop and the chip shop.
constexpr int32_t kEventPointShopOpen = 28;
constexpr int32_t kEventChipShopOpen = 34;

class CMyPlayerChara;
// The category names of a shop's opening (each at most 127 characters).
std::vector<std::u16string> ShopCategoryNames(wire::Span<const char*> names);
// The first sixteen words of the own player's holdings (the shops' load figures).
std::array<int32_t, 16> OwnHoldingWords(const CMyPlayerChara& me);

int32_t OnPointShopOpen(const RecordView<PointShopOpenInfoMsg>& msg);
int32_t OnPointShopCategory(const RecordView<PointShopCategoryMsg>& msg);
int32_t OnPointShopItem(const RecordView<PointShopItemMsg>& msg);
int32_t OnPointShopItemsEnd(const RecordView<PointShopItemsEndMsg>& msg);
int32_t OnPointShopBuyResult(const RecordView<PointShopBuyResultMsg>& msg);
int32_t OnChipShopOpen(const RecordView<ChipShopOpenMsg>& msg);
int32_t OnChipShopType(const RecordView<ChipShopTypeMsg>& msg);
int32_t OnChipShopItem(const RecordView<ChipShopItemMsg>& msg);
int32_t OnChipShopItemsEnd(const RecordView<ChipShopItemsEndMsg>& msg);
int32_t OnChipShopBuyResult(const RecordView<ChipShopBuyResultMsg>& msg);
