/*
 * Gives the chip warehouse messages their wire layout and declares their handlers. Each empty
 * struct turns a wire field into a type of its own, and a handler fetches the field from the
 * RecordView by naming that type.
 */
#pragma once
// The chip warehouse: opening hidden (7820), its chips (7821), showing (7822) and
// the answers to chips taken out (7826) and stored (7828).
#include <cstdint>

#include "session/message_layout.h"

namespace chip_warehouse {
struct ChipIds : wire::u16s<50> {};
// Counts[i] belongs to ChipIds[i]. The two lists can differ in length, so the handler compares
// them before pairing.
struct Counts : wire::bytes<50> {};
struct Result : wire::u32 {};
struct ChipId : wire::u16 {};
// One byte, so an answer reports at most 255 of a chip.
struct Count : wire::u8 {};
}  // namespace chip_warehouse

using ChipWarehouseOpenMsg = wire::Msg<7820>;
using ChipWarehouseChipsMsg = wire::Msg<7821, chip_warehouse::ChipIds, chip_warehouse::Counts>;
using ChipWarehouseRefreshMsg = wire::Msg<7822>;
using ChipWarehouseTakeResultMsg =
    wire::Msg<7826, chip_warehouse::Result, chip_warehouse::ChipId, chip_warehouse::Count>;
using ChipWarehousePutResultMsg =
    wire::Msg<7828, chip_warehouse::Result, chip_warehouse::ChipId, chip_warehouse::Count>;

int32_t OnChipWarehouseOpen(const RecordView<ChipWarehouseOpenMsg>& msg);
int32_t OnChipWarehouseChips(const RecordView<ChipWarehouseChipsMsg>& msg);
int32_t OnChipWarehouseRefresh(const RecordView<ChipWarehouseRefreshMsg>& msg);
int32_t OnChipWarehouseTakeResult(const RecordView<ChipWarehouseTakeResultMsg>& msg);
int32_t OnChipWarehousePutResult(const RecordView<ChipWarehousePutResultMsg>& msg);
