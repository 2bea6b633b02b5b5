#pragma once
// The NPC shop's buy and sell lists (1537, 1539): each posts the deferred
// event that opens its window (18 buy, 19 sell) and sets the own player's
// shop value.
#include <cstdint>

#include "session/message_layout.h"

namespace npc_shop {
struct ShopValue : wire::u32 {};
struct ItemIds : wire::u32s<13> {};
struct BuyValueB : wire::u64 {};
struct ValueC : wire::u64 {};
struct Mode : wire::u8 {};
struct SellValueB : wire::u32 {};
struct Unused : wire::u32s<2> {};
}  // namespace npc_shop

using ShopBuyListMsg = wire::Msg<1537, npc_shop::ShopValue, npc_shop::ItemIds, npc_shop::BuyValueB,
                                 npc_shop::ValueC, npc_shop::Mode>;
using ShopSellListMsg =
    wire::Msg<1539, npc_shop::ShopValue, npc_shop::SellValueB, npc_shop::ValueC, npc_shop::Unused>;

constexpr int32_t kEventShopBuy = 18;
constexpr int32_t kEventShopSell = 19;

// The bank balance a shop list carries, kept in the own player (the shop
// windows pay through the bank from it); nothing without the own player.
void StoreShopBankBalance(uint64_t balance);

int32_t OnShopBuyList(const RecordView<ShopBuyListMsg>& msg);
int32_t OnShopSellList(const RecordView<ShopSellListMsg>& msg);
