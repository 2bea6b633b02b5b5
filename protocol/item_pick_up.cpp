/*
 * Applies single-item messages to the item manager and reports how a pick-up ended. Both update
 * handlers get back a mask of changed stores and pass it to StoreChanged, which tells the
 * listeners and the garden icon. ReadItemRecordField also serves handlers outside this group.
 */
#include "protocol/item_pick_up.h"

#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "game/ground_items.h"
#include "game/item_manager.h"
#include "protocol/item_lists.h"
#include "protocol/system_line.h"

namespace {

constexpr int8_t kPickedUp = -1;
constexpr int8_t kSilent = -99;

void StoreChanged(uint32_t mask) {
    // A zero mask means no store changed, so listeners are not called; the icon is refreshed
    // either way.
    if (mask != 0) CItemManager::Instance().NotifyItemsChanged(mask);
    RefreshGardenIcon();
}

}  // namespace

bool ReadItemRecordField(wire::ByteSpan bytes, uint16_t messageId, ItemRecord* out) {
    // A negative return marks failure and goes to the log as the reason.
    const int end = UnpackItemRecord(out, bytes.data, bytes.count, 0);
    if (end < 0) {
        WriteClientLogF(1, 0, "message %u: item record unreadable (%d); dropped", messageId, end);
        return false;
    }
    return true;
}

int32_t OnItemUpdate(const RecordView<ItemUpdateMsg>& msg) {
    using namespace item_update;
    const int32_t kind = msg.Get<StoreKind>();
    if (!IsStoreCode(kind) && (kind < kEquipSlotFirst || kind > kEquipSlotLast)) {
        WriteClientLogF(1, 0, "item update: store kind %d names no store; ignored", kind);
        return 0;
    }
    // The serial comes before the item id here, the reverse of their order in the message.
    const uint32_t mask = CItemManager::Instance().AddItemFromFields(
        msg.Get<Serial>(), msg.Get<ItemId>(), kind, msg.Get<Flags>(), static_cast<int16_t>(msg.Get<Values>(0)),
        static_cast<int16_t>(msg.Get<Values>(1)), static_cast<int16_t>(msg.Get<Values>(2)),
        static_cast<int16_t>(msg.Get<Values>(3)), msg.Get<Value5>(), static_cast<int16_t>(msg.Get<Count>()));
    StoreChanged(mask);
    return 0;
}

int32_t OnPickUpResult(const RecordView<PickUpResultMsg>& msg) {
    using namespace item_update;
    const auto id = static_cast<int32_t>(msg.Get<GroundId>());
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    // This runs for every answer, refusals included, before the result is looked at.
    CItemManager::Instance().RemovePossessionById(id);
    if (result == kPickedUp) {
        if (IsPossessionId(id)) RemoveGroundItem(id);
    } else if (result == 0) {
        LogSystemLine(LookupTextF("GAME_SMSG_ITEM_PICKUPERR0"));
    } else if (result <= -2 && result >= -16) {
        // The key takes the positive number: result -2 looks up GAME_SMSG_ITEM_PICKUPERR2.
        LogSystemLine(LookupTextF("GAME_SMSG_ITEM_PICKUPERR%d", -result));
    } else if (result != kSilent) {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "pickup_item", result);
    }
    return 0;
}

int32_t OnItemRecord(const RecordView<ItemRecordMsg>& msg) {
    ItemRecord record{};
    if (!ReadItemRecordField(msg.Get<item_update::Item>(), ItemRecordMsg::kId, &record)) return 0;
    StoreChanged(CItemManager::Instance().PutItemRecord(record));
    return 0;
}
