/*
 * Defines the wire layouts of the golem messages and declares one handler for each. Fields are
 * read by position, so a layout and its handler have to change together. A leading u8 in the
 * replies is a signed result in disguise, which the handlers convert before testing it. Every
 * handler returns 0, also when it reports an error or drops the message.
 */
#pragma once
// The golem messages: the owner's set-up (order 6111; sell shop 6121/6124,
// purchase shop 6171/6174/6175, warehouse 6131/6134/6135/6137), the
// customers' shops (access error 6141, sell shop 6142/6145/6148, purchase
// shop 6180/6182/6184/6185) and the owner's sale reports (6149, 6190).
#include <cstdint>

#include "session/message_layout.h"

using GolemOrderMsg = wire::Msg<6111, wire::u8, wire::u8>;
using GolemShopSetOpenMsg = wire::Msg<6121, wire::u8, wire::u32, wire::bytes<512>, wire::u8, wire::u8>;
using GolemShopSetResultMsg = wire::Msg<6124, wire::u8>;
using GolemWarehouseSetOpenMsg = wire::Msg<6131, wire::u8, wire::u32, wire::bytes<256>>;
using GolemWarehouseItemMsg = wire::Msg<6134, wire::bytes<512>>;
using GolemWarehouseShowMsg = wire::Msg<6135>;
using GolemWarehouseResultMsg = wire::Msg<6137, wire::u32>;
using GolemAccessErrorMsg = wire::Msg<6141, wire::u8, wire::u32>;
using GolemShopOpenMsg = wire::Msg<6142, wire::u32>;
using GolemShopItemMsg = wire::Msg<6145, wire::bytes<512>>;
using GolemShopBuyResultMsg = wire::Msg<6148, wire::u8>;
using GolemShopSoldMsg = wire::Msg<6149, wire::u32, wire::u64, wire::u32s<100>, wire::u16s<100>>;
using GolemHockSetOpenMsg = wire::Msg<6171, wire::u8, wire::u32, wire::u64, wire::bytes<512>, wire::u8, wire::u8>;
using GolemHockSetResultMsg = wire::Msg<6174, wire::u8>;
using GolemHockSetListMsg = wire::Msg<6175, wire::u32s<100>, wire::u16s<100>, wire::u64s<100>>;
using GolemHockOpenMsg = wire::Msg<6180, wire::u32>;
using GolemHockListMsg = wire::Msg<6182, wire::u32s<100>, wire::u16s<100>, wire::u64s<100>, wire::u64>;
using GolemHockSellResultMsg = wire::Msg<6184, wire::u8>;
using GolemHockCountMsg = wire::Msg<6185, wire::u32, wire::u16>;
using GolemHockBoughtMsg = wire::Msg<6190, wire::u32, wire::u64, wire::u32s<100>, wire::u16s<100>>;

// The first byte is the error and the second the order, which is used only when the error is not
// negative.
int32_t OnGolemOrder(const RecordView<GolemOrderMsg>& msg);
// A negative result opens nothing and ends the set-up; otherwise the serial becomes the current
// set-up serial.
int32_t OnGolemShopSetOpen(const RecordView<GolemShopSetOpenMsg>& msg);
int32_t OnGolemShopSetResult(const RecordView<GolemShopSetResultMsg>& msg);
int32_t OnGolemWarehouseSetOpen(const RecordView<GolemWarehouseSetOpenMsg>& msg);
// Has an effect only while the warehouse window is open.
int32_t OnGolemWarehouseItem(const RecordView<GolemWarehouseItemMsg>& msg);
int32_t OnGolemWarehouseShow(const RecordView<GolemWarehouseShowMsg>& msg);
int32_t OnGolemWarehouseResult(const RecordView<GolemWarehouseResultMsg>& msg);
// Only the first field is used; the u32 after it is not read.
int32_t OnGolemAccessError(const RecordView<GolemAccessErrorMsg>& msg);
int32_t OnGolemShopOpen(const RecordView<GolemShopOpenMsg>& msg);
int32_t OnGolemShopItem(const RecordView<GolemShopItemMsg>& msg);
int32_t OnGolemShopBuyResult(const RecordView<GolemShopBuyResultMsg>& msg);
int32_t OnGolemShopSold(const RecordView<GolemShopSoldMsg>& msg);
int32_t OnGolemHockSetOpen(const RecordView<GolemHockSetOpenMsg>& msg);
// Shows every result, but ends the set-up just for -1 to -3.
int32_t OnGolemHockSetResult(const RecordView<GolemHockSetResultMsg>& msg);
int32_t OnGolemHockSetList(const RecordView<GolemHockSetListMsg>& msg);
int32_t OnGolemHockOpen(const RecordView<GolemHockOpenMsg>& msg);
// Lists hold up to 100 entries; entry i of each list describes the same item.
int32_t OnGolemHockList(const RecordView<GolemHockListMsg>& msg);
int32_t OnGolemHockSellResult(const RecordView<GolemHockSellResultMsg>& msg);
// Ignored while the purchase shop window is closed.
int32_t OnGolemHockCount(const RecordView<GolemHockCountMsg>& msg);
int32_t OnGolemHockBought(const RecordView<GolemHockBoughtMsg>& msg);
