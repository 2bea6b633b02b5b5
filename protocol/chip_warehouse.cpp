/*
 * Passes the chip warehouse messages on to CChipWarehouseManager, which receives the chips and the
 * move results, and to the window, which a refresh message shows and activates. Every handler
 * returns 0, also when it drops its message.
 */
#include "protocol/chip_warehouse.h"

#include "core/fs/client_log.h"
#include "windows/card/chip_warehouse.h"

int32_t OnChipWarehouseOpen(const RecordView<ChipWarehouseOpenMsg>&) {
    CChipWarehouseManager::Instance().OpenHidden(CChipWarehouseManager::kCapacity);
    return 0;
}

int32_t OnChipWarehouseChips(const RecordView<ChipWarehouseChipsMsg>& msg) {
    using namespace chip_warehouse;
    // Ids and counts are parallel lists: counts.data[i] belongs to ids[i]. Three ids with two
    // counts drop the whole message before any chip is added, since the third id would read past
    // the counts; surplus counts are ignored.
    const wire::Span<uint16_t> ids = msg.Get<ChipIds>();
    const wire::ByteSpan counts = msg.Get<Counts>();
    if (counts.count < ids.count) {
        WriteClientLogF(1, 0, "chip warehouse: %d counts for %d chips; dropped", counts.count, ids.count);
        return 0;
    }
    for (int32_t i = 0; i < ids.count; ++i) CChipWarehouseManager::Instance().AddChip(ids[i], counts.data[i]);
    return 0;
}

int32_t OnChipWarehouseRefresh(const RecordView<ChipWarehouseRefreshMsg>&) {
    ShowChipWarehouse();
    if (IsChipWarehouseOpen()) CChipWarehouseWnd::Instance().Activate();
    return 0;
}

int32_t OnChipWarehouseTakeResult(const RecordView<ChipWarehouseTakeResultMsg>& msg) {
    // Passes -1 and 0 where the put answer below passes its chip id and count, so only the result
    // reaches the manager.
    CChipWarehouseManager::Instance().OnMoveResult(static_cast<int32_t>(msg.Get<chip_warehouse::Result>()), -1, 0);
    return 0;
}

int32_t OnChipWarehousePutResult(const RecordView<ChipWarehousePutResultMsg>& msg) {
    using namespace chip_warehouse;
    CChipWarehouseManager::Instance().OnMoveResult(static_cast<int32_t>(msg.Get<Result>()), msg.Get<ChipId>(),
                                                   msg.Get<Count>());
    return 0;
}
