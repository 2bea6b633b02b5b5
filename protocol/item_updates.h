/*
 * Ties each numbered server message to the handler that takes it. Small tag types name the fields,
 * a wire::Msg alias joins a message number to its fields in order, and the handler receives a
 * RecordView of that alias. Several tags are shared between messages, so a change to the width of
 * one changes the layout of each message that lists it.
 */
#pragma once
// The server's changes to the player's items and money: items received,
// removed, recounted, renamed, flagged and moved, equip and order answers,
// the money total and the loot notice.
#include <cstdint>

#include "session/message_layout.h"

namespace item_updates {
// Each field is a struct of its own and not an alias of the wire type, because a view is read by
// field type: two plain wire::u8 fields in one message could not be told apart.
struct Kind : wire::u8 {};
// Listed by both 515 and 2516, so the two messages carry a record of the same declared size.
struct Record : wire::bytes<512> {};
struct Serial : wire::u32 {};
struct Count : wire::u16 {};
struct Flags : wire::u32 {};
struct Name : wire::bytes<64> {};
struct SlotValues : wire::u32s<10> {};
struct SlotCount : wire::u16 {};
struct Byte1 : wire::u8 {};
struct Byte2 : wire::u8 {};
// The wire type is unsigned, so the sign appears only after a cast to int8_t: a received 0xFF is
// 255 before it and -1 after.
struct Result : wire::u8 {};  // signed
struct Location : wire::u8 {};
struct Slot : wire::u8 {};
struct Value : wire::u32 {};
struct OrderResult : wire::u32 {};
struct Money : wire::u64 {};
struct LootFlag : wire::u32 {};
struct LootValue : wire::u32 {};
struct LootText : wire::bytes<128> {};
}  // namespace item_updates

using ItemReceivedMsg = wire::Msg<515, item_updates::Kind, item_updates::Record>;
using ItemRemovedMsg = wire::Msg<2510, item_updates::Serial>;
using ItemCountMsg = wire::Msg<2511, item_updates::Serial, item_updates::Count>;
using ItemFlagsMsg = wire::Msg<2513, item_updates::Serial, item_updates::Flags>;
using ItemNameMsg = wire::Msg<2514, item_updates::Serial, item_updates::Name>;
using ItemRecordUpdateMsg = wire::Msg<2516, item_updates::Record>;
using ItemSlotsMsg = wire::Msg<2517, item_updates::Serial, item_updates::SlotValues, item_updates::SlotCount>;
using ItemExtraBytesMsg = wire::Msg<2518, item_updates::Serial, item_updates::Byte1, item_updates::Byte2>;
using ItemMoveResultMsg = wire::Msg<2531, item_updates::Serial, item_updates::Result, item_updates::Location>;
using ItemEquipResultMsg =
    wire::Msg<2536, item_updates::Serial, item_updates::Slot, item_updates::Result, item_updates::Value>;
using ItemOrderResultMsg = wire::Msg<2539, item_updates::OrderResult>;
using MoneyMsg = wire::Msg<2540, item_updates::Money>;
using LootNoticeMsg = wire::Msg<10023, item_updates::LootFlag, item_updates::LootValue, item_updates::LootText>;

int32_t OnItemReceived(const RecordView<ItemReceivedMsg>& msg);
int32_t OnItemRemoved(const RecordView<ItemRemovedMsg>& msg);
int32_t OnItemCount(const RecordView<ItemCountMsg>& msg);
int32_t OnItemFlags(const RecordView<ItemFlagsMsg>& msg);
int32_t OnItemName(const RecordView<ItemNameMsg>& msg);
int32_t OnItemRecordUpdate(const RecordView<ItemRecordUpdateMsg>& msg);
int32_t OnItemSlots(const RecordView<ItemSlotsMsg>& msg);
int32_t OnItemExtraBytes(const RecordView<ItemExtraBytesMsg>& msg);
int32_t OnItemMoveResult(const RecordView<ItemMoveResultMsg>& msg);
int32_t OnItemEquipResult(const RecordView<ItemEquipResultMsg>& msg);
int32_t OnItemOrderResult(const RecordView<ItemOrderResultMsg>& msg);
int32_t OnMoney(const RecordView<MoneyMsg>& msg);
int32_t OnLootNotice(const RecordView<LootNoticeMsg>& msg);
