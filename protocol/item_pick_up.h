#pragma once
// Picking up ground items and single item updates: the short item update
// (2021), the pick-up answer (2022) and the full item record (2023).
#include <cstdint>

#include "session/message_layout.h"

struct ItemRecord;

namespace item_update {
struct ItemId : wire::u32 {};
struct Serial : wire::u32 {};
struct StoreKind : wire::u8 {};
struct Flags : wire::u32 {};
struct Values : wire::rep<4, wire::u16> {};
struct Value5 : wire::u8 {};
struct Count : wire::u16 {};
struct GroundId : wire::u32 {};
struct Result : wire::u8 {};
struct Item : wire::bytes<512> {};
}  // namespace item_update

using ItemUpdateMsg = wire::Msg<2021, item_update::ItemId, item_update::Serial, item_update::StoreKind,
                                item_update::Flags, item_update::Values, item_update::Value5, item_update::Count>;
using PickUpResultMsg = wire::Msg<2022, item_update::GroundId, item_update::Result>;
using ItemRecordMsg = wire::Msg<2023, item_update::Item>;

int32_t OnItemUpdate(const RecordView<ItemUpdateMsg>& msg);
int32_t OnPickUpResult(const RecordView<PickUpResultMsg>& msg);
int32_t OnItemRecord(const RecordView<ItemRecordMsg>& msg);

// Unpacks the whole item record of a bytes<=512 field; false (with a client
// log line naming the message) when the bytes do not hold one.
bool ReadItemRecordField(wire::ByteSpan bytes, uint16_t messageId, ItemRecord* out);
