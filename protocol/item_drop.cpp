/*
 * Handles the server's answer to dropping an item: 254 removes the item locally, 0 and 255 do
 * nothing, and other results show an error text or, lacking one, write a client-log line.
 */
#include "protocol/item_drop.h"

#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "protocol/system_line.h"

namespace {

constexpr uint8_t kDroppedSilently = 254;

void ShowLine(const char* format, int32_t number) { AddLogMessage(kSystemLogChannel, LookupTextF(format, number).c_str()); }

// The error texts of the refused drops (result 253 gives text 3, 235 gives
// 21); false for a result without one.
bool ShowDropError(uint8_t result) {
    // Text 16 comes in two parts, so this result writes two lines and stays out of the numbered
    // range.
    if (result == 240) {
        ShowLine("GAME_SMSG_ITEM_DROPERR16_%d", 0);
        ShowLine("GAME_SMSG_ITEM_DROPERR16_%d", 1);
        return true;
    }
    // Results 242 to 244 have no text and are left to the client log.
    const bool numbered = (result >= 245 && result <= 253) || result == 241 || (result >= 235 && result <= 239);
    if (numbered) ShowLine("GAME_SMSG_ITEM_DROPERR%d", 256 - result);
    return numbered;
}

}  // namespace

int32_t OnItemDropResult(const RecordView<ItemDropResultMsg>& msg) {
    using namespace item_drop;
    const uint8_t result = msg.Get<Result>();
    if (result == 0 || result == 255) return 0;
    if (result == kDroppedSilently) {
        CItemManager& items = CItemManager::Instance();
        // The outcome of the removal is passed straight on to the change notification.
        items.NotifyItemsChanged(items.RemoveItem(static_cast<int32_t>(msg.Get<Serial>())));
        return 0;
    }
    // Logged as a signed byte, so 244 appears as -12.
    if (!ShowDropError(result)) WriteClientLogF(1, 0, "%s, error code [ %d]", "drop_item", static_cast<int8_t>(result));
    return 0;
}
