#include "protocol/chip_warehouse.h"

#include <string>

#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "protocol/system_line.h"
#include "windows/card/chip_warehouse.h"

namespace {

constexpr int32_t kTakenOut = -1;
constexpr size_t kMoveTextChars = 255;

void ShowMoveText(const char* key, const ChipMove& move) {
    const std::u16string text = FillTextArguments(
        LookupTextF("%s", key), {TextArgument::Text(move.name.c_str()), TextArgument::Number(move.count)},
        kMoveTextChars);
    AddLogMessage(kSystemLogChannel, text.c_str());
}

// A finished move: chipId is -1 for chips taken out, else the chip stored.
void MoveDone(CChipWarehouseManager& ware, int32_t chipId, int32_t count) {
    const ChipMove pending = ware.Pending().value_or(ChipMove{});
    ware.Refresh();
    if (ware.TakeOverflowMark()) ware.OpenWarning();
    if (chipId != 0 && chipId != kTakenOut) {
        const uint32_t entryId = static_cast<uint32_t>(chipId) + kChipEntryOffset;
        if (ware.HasEntry(entryId)) {
            ShowMoveText("GAME_CHIPWARE_SETMSG", pending);
            ware.ClearPending();
            return;
        }
        ware.AddEntry({entryId, chipId, pending.name, count});
        ware.Refresh();
    }
    ShowMoveText(chipId == kTakenOut ? "GAME_CHIPWARE_GETMSG" : "GAME_CHIPWARE_SETMSG", pending);
    ware.ClearPending();
}

void MoveAnswered(int32_t result, int32_t chipId, int32_t count) {
    CChipWarehouseManager& ware = CChipWarehouseManager::Instance();
    const bool takenOut = chipId == kTakenOut;
    switch (result) {
        case 0: MoveDone(ware, chipId, count); break;
        case -1:
            LogSystemKey("GAME_SMSG_CHIPWAREHOUSE_ERR1");
            ware.Close();
            break;
        case -2: LogSystemKey(takenOut ? "GAME_SMSG_CHIPWAREHOUSE_ERR3" : "GAME_SMSG_CHIPWAREHOUSE_ERR2"); break;
        case -3: LogSystemKey(takenOut ? "GAME_SMSG_CHIPWAREHOUSE_ERR5" : "GAME_SMSG_CHIPWAREHOUSE_ERR4"); break;
        default:
            LogSystemKey("GAME_SMSG_WAREHOUSE_ERR99");
            ware.Close();
            break;
    }
    if (result != 0) ware.ClearPending();
    ware.SetBusy(false);
}

}  // namespace

int32_t OnChipWarehouseOpen(const RecordView<ChipWarehouseOpenMsg>&) {
    CChipWarehouseManager::Instance().Open();
    return 0;
}

int32_t OnChipWarehouseChips(const RecordView<ChipWarehouseChipsMsg>& msg) {
    using namespace chip_warehouse;
    CChipWarehouseManager& ware = CChipWarehouseManager::Instance();
    if (!ware.IsOpen()) return 0;
    const wire::Span<uint16_t> ids = msg.Get<ChipIds>();
    const wire::ByteSpan counts = msg.Get<Counts>();
    if (counts.count < ids.count) {
        WriteClientLogF(1, 0, "chip warehouse: %d counts for %d chips; dropped", counts.count, ids.count);
        return 0;
    }
    for (int32_t i = 0; i < ids.count; ++i) {
        const ChipRecord* chip = CChipContainer::Instance().Find(ids[i]);
        if (!chip) continue;
        ware.AddEntry({static_cast<uint32_t>(chip->chipId) + kChipEntryOffset, chip->chipId, chip->name,
                       counts.data[i]});
    }
    return 0;
}

int32_t OnChipWarehouseRefresh(const RecordView<ChipWarehouseRefreshMsg>&) {
    CChipWarehouseManager& ware = CChipWarehouseManager::Instance();
    if (ware.IsOpen()) ware.Refresh();
    return 0;
}

int32_t OnChipWarehouseTakeResult(const RecordView<ChipWarehouseTakeResultMsg>& msg) {
    MoveAnswered(static_cast<int32_t>(msg.Get<chip_warehouse::Result>()), kTakenOut, 0);
    return 0;
}

int32_t OnChipWarehousePutResult(const RecordView<ChipWarehousePutResultMsg>& msg) {
    using namespace chip_warehouse;
    MoveAnswered(static_cast<int32_t>(msg.Get<Result>()), msg.Get<ChipId>(), msg.Get<Count>());
    return 0;
}
