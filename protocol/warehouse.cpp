/*
 * Turns warehouse messages into calls on the single CWarehouseManager and on the move transport.
 * An opening sets the money and values and, when no window is open, makes a hidden one; the items
 * that follow go to the manager singly, and the list end shows the window and clears the busy
 * state. Both move answers run through MoveAnswered and both money messages through MoneyChanged,
 * so each pair behaves alike.
 */
#include "protocol/warehouse.h"

#include <array>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "protocol/item_pick_up.h"
#include "protocol/system_line.h"
#include "windows/warehouse/warehouse_manager.h"
#include "windows/warehouse/warehouse_transport.h"

namespace {

// The answer to a move (2555 take, 2557 keep).
void MoveAnswered(int32_t result) {
    CWarehouseManager& ware = CWarehouseManager::Instance();
    bool close = false;
    if (result == 0) {
        ware.ApplyPendingMove();
        ware.Refresh();
    } else {
        ware.Moves().Abandon();
        // The negated code picks the text: -2 shows ERR2 and closes the window, -5 shows ERR5 and
        // leaves it open. A code no branch names, such as -9 or a positive one, shows ERR99 and
        // closes.
        if (result >= -3 && result <= -1) {
            LogSystemLine(LookupTextF("GAME_SMSG_WAREHOUSE_ERR%d", -result));
            close = true;
        } else if (result >= -8 && result <= -4) {
            LogSystemLine(LookupTextF("GAME_SMSG_WAREHOUSE_ERR%d", -result));
        } else if (result == -10) {
            LogSystemLine(LookupTextF("GAME_WARE_CHARGEITEM_NO_MOVE"));
        } else {
            LogSystemLine(LookupTextF("GAME_SMSG_WAREHOUSE_ERR99"));
            close = true;
        }
    }
    if (close) ware.CloseWindow();
    // Reached on success and refusal alike, so an answer ends the busy state even when the window
    // was just closed.
    ware.SetBusy(false);
}

void MoneyChanged(uint64_t money) { CWarehouseManager::Instance().NewBalance(money); }

}  // namespace

int32_t OnWarehouseOpen(const RecordView<WarehouseOpenMsg>& msg) {
    using namespace warehouse;
    CWarehouseManager& ware = CWarehouseManager::Instance();
    ware.SetMoney(msg.Get<Money>());
    ware.Open({msg.Get<Values>(0), msg.Get<Values>(1), msg.Get<Values>(2), msg.Get<Values>(3), msg.Get<Values>(4)});
    WarehouseMoveListStarted();
    if (ware.WindowOpen()) {
        ware.Refresh();
    } else {
        ware.OpenWindowHidden();
    }
    return 0;
}

int32_t OnWarehouseItem(const RecordView<WarehouseItemMsg>& msg) {
    ItemRecord record{};
    // An unreadable record is skipped, yet the handler returns 0 as for a stored item.
    if (!ReadItemRecordField(msg.Get<warehouse::Item>(), WarehouseItemMsg::kId, &record)) return 0;
    CWarehouseManager::Instance().ReceiveItem(record);
    // An item without a master record still reaches the manager, but the move transport is not
    // told of it.
    if (record.Master != nullptr) WarehouseMoveItemArrived(record);
    return 0;
}

int32_t OnWarehouseItemsEnd(const RecordView<WarehouseItemsEndMsg>&) {
    // Only the window that the list's opening created shows it; a list end
    // arriving after the player closed the warehouse opens nothing.
    CWarehouseManager& ware = CWarehouseManager::Instance();
    if (ware.WindowOpen()) {
        ware.ShowWindow();
        ware.Refresh();
    }
    ware.SetBusy(false);
    WarehouseMoveListEnded();
    return 0;
}

int32_t OnWarehouseResult(const RecordView<WarehouseResultMsg>& msg) {
    MoveAnswered(static_cast<int32_t>(msg.Get<warehouse::Result>()));
    return 0;
}

int32_t OnWarehouseResult2(const RecordView<WarehouseResult2Msg>& msg) {
    MoveAnswered(static_cast<int32_t>(msg.Get<warehouse::Result>()));
    return 0;
}

int32_t OnWarehouseMoney(const RecordView<WarehouseMoneyMsg>& msg) {
    MoneyChanged(msg.Get<warehouse::Money>());
    return 0;
}

int32_t OnWarehouseMoney2(const RecordView<WarehouseMoney2Msg>& msg) {
    MoneyChanged(msg.Get<warehouse::Money>());
    return 0;
}
