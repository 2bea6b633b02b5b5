/*
 * Applies the server's changes to items already held, along with new items, money and loot
 * notices, and brings the open windows into line. Most handlers find the item by its serial,
 * change it through the item manager, then refresh the views that show it. Serials of the garden
 * warehouse are kept in FlyGardenState instead, so the removal and count handlers choose the store
 * first. Answers to the player's own requests arrive as signed codes, which become a system line
 * or a client log entry. The handlers return 0 whether or not the message was applied.
 */
#include "protocol/item_updates.h"

#include <string>

#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "chara/equip_view.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "chara/partner_tables.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "protocol/item_lists.h"
#include "protocol/item_pick_up.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/main_win.h"
#include "ui/framework/request_boxes.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/castle/fish_bait_wnd.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/item/item_change_windows.h"
#include "windows/item/quantity_dialog.h"
#include "windows/partner/partner_detail_wnd.h"

namespace {

constexpr uint8_t kIgnoredKind = 2;
// Compared with the location as an unsigned byte, so it must stay 0xFF and not -1.
constexpr uint8_t kNoMove = 0xFF;
constexpr uint32_t kPartnerDropFlag = 0x800;
constexpr int32_t kPartnerKind = 85;
constexpr size_t kItemNameChars = 64;
constexpr size_t kLootChars = 256;

CItemManager& Items() { return CItemManager::Instance(); }

// The partner detail window and the partner-protect member list show items.
void RefreshPartnerViews() {
    RefreshPartnerDetailWnd();
    CPPMemberMng::GetInstance().Refresh();
}

// A numbered text, or the client log when the key has no text.
void ShowOrLog(const char* format, int32_t number, const char* feature, int32_t code) {
    const std::u16string& text = LookupTextF(format, number);
    // The log keeps the signed code, while the text key gets the number chosen by the caller.
    if (text.empty()) {
        WriteClientLogF(1, 0, "%s, error code [ %d]", feature, code);
    } else {
        LogSystemLine(text);
    }
}

bool PutRecord(wire::ByteSpan bytes, uint16_t id) {
    ItemRecord record{};
    // False means that the bytes held no record. A record that changes no store still gives true,
    // so callers go on to refresh their views.
    if (!ReadItemRecordField(bytes, id, &record)) return false;
    const uint32_t mask = Items().PutItemRecord(record);
    if (mask != 0) Items().NotifyItemsChanged(mask);
    return true;
}

int32_t KindOf(const ItemRecord& record) {
    const ItemMasterRecord* master =
        record.Master != nullptr ? record.Master : CItemContainer::Instance().Find(static_cast<int32_t>(record.ItemId));
    return master != nullptr ? master->kind : -1;
}

bool EquipErrorHasText(int32_t result) {
    // The gaps are deliberate cases for the caller: -26 stays silent, while -28 and anything below
    // -32 go to the client log.
    return (result <= -2 && result >= -25) || result == -27 || (result <= -29 && result >= -32);
}

void ShowEquipError(int32_t result) {
    if (EquipErrorHasText(result)) {
        LogSystemLine(LookupTextF("GAME_SMSG_ITEM_EQUIPERR%d", -result));
    } else if (result >= 4 || (result < -1 && result != -26)) {
        // Answers 0 to 3 are successes; -1 and -26 are silent refusals.
        WriteClientLogF(1, 0, "%s, error code [ %d]", "item_equip", result);
    }
}

void RefreshDemPartSwitchAndLook() {
    // The hook may be unset, and calling an empty std::function would throw.
    if (GetItemWindowHooks().refreshDemPartSwitch) GetItemWindowHooks().refreshDemPartSwitch();
    RefreshMyPlayerLook();
}

std::u16string MoneyLine(const char* key, uint64_t amount) {
    // The texts count money as signed 64-bit numbers.
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(static_cast<int64_t>(amount))}, 255);
}

}  // namespace

int32_t OnItemReceived(const RecordView<ItemReceivedMsg>& msg) {
    using namespace item_updates;
    // This kind is dropped before its record is unpacked, so it can neither change a store nor log
    // an unreadable record.
    if (msg.Get<Kind>() == kIgnoredKind) return 0;
    PutRecord(msg.Get<Record>(), ItemReceivedMsg::kId);
    return 0;
}

int32_t OnItemRemoved(const RecordView<ItemRemovedMsg>& msg) {
    using namespace item_updates;
    const uint32_t serial = msg.Get<Serial>();
    if (IsGardenWarehouseSerial(serial)) {
        FlyGardenState::Instance().RemoveWareHouseItem(serial);
    } else {
        // The drop box is matched by the record's pointer, so it has to be dealt with before
        // RemoveItem takes the record away.
        if (const ItemRecord* item = Items().FindItem(static_cast<int32_t>(serial))) {
            CDropItemMsgBox::RemoveForItem(item, false);
        }
        Items().RemoveItem(static_cast<int32_t>(serial));
    }
    // From here on the steps run for both stores, and also for a serial that was not found, so no
    // window keeps showing a removed item.
    CItemUseMsgWnd::Instance().CloseFor(serial);
    // A count of 0 tells the bait window that the item is gone; OnItemCount passes the new count
    // through the same call.
    if (IsBaitEquipWndOpen()) CBaitEquipWnd::Instance().OnItemChanged(serial, 0);
    RefreshPartnerViews();
    RefreshGardenIcon();
    return 0;
}

int32_t OnItemCount(const RecordView<ItemCountMsg>& msg) {
    using namespace item_updates;
    const uint32_t serial = msg.Get<Serial>();
    const auto count = static_cast<int16_t>(msg.Get<Count>());
    if (IsGardenWarehouseSerial(serial)) {
        FlyGardenState::Instance().SetWareHouseItemCount(serial, msg.Get<Count>());
    } else if (const ItemRecord* item = Items().FindItem(static_cast<int32_t>(serial))) {
        // An open drop box was made for the old count, so it is taken down before the count
        // changes.
        CDropItemMsgBox::RemoveForItem(item, false);
        Items().SetItemCount(static_cast<int32_t>(serial), count);
    } else {
        // An unknown serial ends here, so no drag is cancelled and no window is refreshed for it.
        return 0;
    }
    CMoveItem::Instance().CancelFor(serial);
    if (IsBaitEquipWndOpen()) CBaitEquipWnd::Instance().OnItemChanged(serial, count);
    RefreshPartnerViews();
    return 0;
}

int32_t OnItemFlags(const RecordView<ItemFlagsMsg>& msg) {
    using namespace item_updates;
    const auto serial = static_cast<int32_t>(msg.Get<Serial>());
    const ItemRecord* item = Items().FindItem(serial);
    if (item == nullptr) return 0;
    const uint32_t flags = msg.Get<Flags>();
    // The message carries the whole flag word, so it replaces the old flags instead of adding to
    // them.
    Items().SetItemFlags(serial, flags);
    if (KindOf(*item) == kPartnerKind) RefreshPartnerWindows();
    const ItemRecord* worn = Items().GetEquipSlot(kEquipPet);
    // The equip slot may be empty, hence the null test before the serials are compared.
    const bool wornPartner = worn != nullptr && worn->Serial == static_cast<uint32_t>(serial);
    // Both conditions are needed: flags of 0x801 on a partner in the bag are stored, but the worn
    // partner's windows and record stay untouched.
    if ((flags & kPartnerDropFlag) != 0 && wornPartner) {
        // The worn partner is let go: its windows close and the partner
        // record starts again.
        if (GetItemWindowHooks().closePartnerWindows) GetItemWindowHooks().closePartnerWindows(static_cast<uint32_t>(serial));
        GetCurrentPartner().info.ResetLocal();
        ClosePartnerDetailWnd();
    }
    return 0;
}

int32_t OnItemName(const RecordView<ItemNameMsg>& msg) {
    using namespace item_updates;
    const auto serial = static_cast<int32_t>(msg.Get<Serial>());
    if (Items().FindItem(serial) == nullptr) return 0;
    const wire::ByteSpan name = msg.Get<Name>();
    // An empty name is stored as an empty string and so clears an earlier one. Otherwise the
    // received text is converted with the 64-character limit.
    Items().SetItemName(serial, name.count != 0 ? ReceivedText(name.Text(), kItemNameChars) : std::u16string());
    RefreshPartnerWindows();
    RefreshPartnerViews();
    return 0;
}

int32_t OnItemRecordUpdate(const RecordView<ItemRecordUpdateMsg>& msg) {
    using namespace item_updates;
    // An unreadable record leaves the stores as they were, so there is nothing to refresh.
    if (!PutRecord(msg.Get<Record>(), ItemRecordUpdateMsg::kId)) return 0;
    RefreshPartnerViews();
    RefreshGardenIcon();
    return 0;
}

int32_t OnItemSlots(const RecordView<ItemSlotsMsg>& msg) {
    using namespace item_updates;
    const auto serial = static_cast<int32_t>(msg.Get<Serial>());
    if (Items().FindItem(serial) == nullptr) return 0;
    const auto values = msg.Get<SlotValues>();
    // The slot count is sent apart from the values and passed on as it is; it need not equal
    // values.count.
    Items().SetItemSlots(serial, values.data, values.count, static_cast<int16_t>(msg.Get<SlotCount>()));
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    // The card window is updated if it is open on this very item; another item's cards must not be
    // overwritten.
    if (replace.IsOpen() && replace.Model().ItemSerial() == static_cast<uint32_t>(serial)) {
        std::vector<int32_t> cards;
        // At most ten values reach the window: with 12 sent, the first ten are shown, though the
        // item manager was given all 12.
        for (int32_t i = 0; i < values.count && i < 10; ++i) cards.push_back(static_cast<int32_t>(values.data[i]));
        replace.SetSlotCards(cards);
    }
    return 0;
}

int32_t OnItemExtraBytes(const RecordView<ItemExtraBytesMsg>& msg) {
    using namespace item_updates;
    ItemRecord* item = Items().FindItem(static_cast<int32_t>(msg.Get<Serial>()));
    if (item == nullptr) return 0;
    // Written straight into the held record, with no notification to the item windows. The
    // numbering is shifted by one: message Byte1 goes to Byte2, and Byte2 to Byte3.
    item->Byte2 = msg.Get<Byte1>();
    item->Byte3 = msg.Get<Byte2>();
    return 0;
}

int32_t OnItemMoveResult(const RecordView<ItemMoveResultMsg>& msg) {
    using namespace item_updates;
    const int32_t result = static_cast<int8_t>(msg.Get<Result>());
    // Error texts are numbered upwards from the negative code: -3 looks up
    // GAME_SMSG_ITEM_MOVEERR3, or logs -3 if that key has no text.
    if (result != 0) ShowOrLog("GAME_SMSG_ITEM_MOVEERR%d", -result, "item_move", result);
    const uint8_t location = msg.Get<Location>();
    // The move depends on the location and not on the result, so an error that carries a location
    // still moves the item.
    if (location != kNoMove) Items().MoveItem(static_cast<int32_t>(msg.Get<Serial>()), location);
    CPPMemberMng::GetInstance().Refresh();
    return 0;
}

int32_t OnItemEquipResult(const RecordView<ItemEquipResultMsg>& msg) {
    using namespace item_updates;
    const int32_t result = static_cast<int8_t>(msg.Get<Result>());
    ShowEquipError(result);
    // Refusals stop here and leave the equipment and the hand values as they were.
    if (result < 0) return 0;
    const auto serial = static_cast<int32_t>(msg.Get<Serial>());
    const int32_t slot = msg.Get<Slot>();
    // Answers 0 and 2 change the slot, and 2 and 3 redraw the look, so 2 does both. Answer 1 does
    // neither and goes straight to the hand values.
    if (result == 0 || result == 2) {
        // A partner put on or taken off is not fed from the old meal list.
        if (result == 0 && slot == kEquipPet) CPartnerDetailWnd::Instance().autoMeal = false;
        if (slot == kEquipPet) RefreshPartnerWindows();
        Items().EquipItemResult(serial, slot);
    }
    if (result == 2 || result == 3) RefreshDemPartSwitchAndLook();
    const uint32_t hands = msg.Get<Value>();
    // The single value from the message fills both entries.
    GetOwnPlayerValues().handValues = {hands, hands};
    return 0;
}

int32_t OnItemOrderResult(const RecordView<ItemOrderResultMsg>& msg) {
    using namespace item_updates;
    const uint32_t result = msg.Get<OrderResult>();
    // Zero is success and prints nothing.
    if (result != 0) LogSystemLine(LookupTextF("GAME_SMSG_ITEM_CHG_ORDERID_R_RESULT%u", result));
    return 0;
}

int32_t OnMoney(const RecordView<MoneyMsg>& msg) {
    using namespace item_updates;
    const uint64_t money = msg.Get<Money>();
    int64_t& held = GetOwnPlayerInfo().holdings.gold;
    // The old amount is copied before held is overwritten, since held refers to the player's
    // stored gold.
    const auto before = static_cast<uint64_t>(held);
    if (money > before) LogSystemLine(MoneyLine("GAME_GET_MONEY", money - before));
    // The smaller amount is taken from the larger, so the unsigned difference cannot wrap: going
    // from 1000 to 700 reports a loss of 300. Equal amounts print no line.
    if (money < before) LogSystemLine(MoneyLine("GAME_LOSE_MONEY", before - money));
    held = static_cast<int64_t>(money);
    // Comes after the new amount is stored, so the status windows do not show the old one.
    RefreshStatusWindows();
    return 0;
}

int32_t OnLootNotice(const RecordView<LootNoticeMsg>& msg) {
    using namespace item_updates;
    if (msg.Get<LootFlag>() != 0) {
        const wire::ByteSpan text = msg.Get<LootText>();
        // With the flag set, an empty text prints nothing; the fixed line below belongs to a zero
        // flag.
        if (text.count != 0) LogSystemLine(ReceivedText(text.Text(), kLootChars));
    } else {
        LogSystemLine(u"check loot ok");
    }
    return 0;
}
