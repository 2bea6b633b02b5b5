/*
 * Ties each warehouse message number to its field layout and declares the handler that takes it.
 * The field types serve as keys for RecordView's Get, so messages that carry the same kind of
 * value share one type.
 */
#pragma once
// The warehouse: opening with its list and money, move answers and money
// updates.
#include <cstdint>

#include "session/message_layout.h"

namespace warehouse {
// Five numbers under one field; OnWarehouseOpen reads them by index 0 to 4.
struct Values : wire::rep<5, wire::u32> {};
struct Money : wire::u64 {};
struct Item : wire::bytes<512> {};
// Unsigned on the wire but read as signed: 0xFFFFFFFB becomes -5 in the handlers.
struct Result : wire::u32 {};
}  // namespace warehouse

using WarehouseOpenMsg = wire::Msg<2550, warehouse::Values, warehouse::Money>;
using WarehouseItemMsg = wire::Msg<2552, warehouse::Item>;
using WarehouseItemsEndMsg = wire::Msg<2553>;
using WarehouseResultMsg = wire::Msg<2555, warehouse::Result>;
using WarehouseResult2Msg = wire::Msg<2557, warehouse::Result>;
using WarehouseMoneyMsg = wire::Msg<2560, warehouse::Money>;
using WarehouseMoney2Msg = wire::Msg<2562, warehouse::Money>;

int32_t OnWarehouseOpen(const RecordView<WarehouseOpenMsg>& msg);
int32_t OnWarehouseItem(const RecordView<WarehouseItemMsg>& msg);
int32_t OnWarehouseItemsEnd(const RecordView<WarehouseItemsEndMsg>& msg);
int32_t OnWarehouseResult(const RecordView<WarehouseResultMsg>& msg);
int32_t OnWarehouseResult2(const RecordView<WarehouseResult2Msg>& msg);
int32_t OnWarehouseMoney(const RecordView<WarehouseMoneyMsg>& msg);
int32_t OnWarehouseMoney2(const RecordView<WarehouseMoney2Msg>& msg);

