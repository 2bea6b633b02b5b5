/*
 * Prepares the item lists the server sends for a choice, handles the answer to that choice and
 * shows the continue offer. The kind byte of a list decides which store is filled: plain
 * selection, repair, item unlock, counted selection or free shop. A deferred event carrying the
 * kind is posted only after the store is filled. The answer message names no window, so its
 * handler finds out from the windows that are open which one it concerns.
 */
#include "protocol/item_choice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/notice_box.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/request_boxes.h"
#include "windows/card/card_select_wnd.h"
#include "windows/item/item_select.h"
#include "windows/item/item_select_manager.h"
#include "windows/item/item_select_wnd.h"
#include "windows/item/item_unlock.h"
#include "windows/item/repair_window.h"
#include "windows/appearance/free_shop_window.h"

namespace {

constexpr size_t kItemChoiceTextChars = 256;
// Kind values as sent by the server; kFreeShop must stay the highest, because the range check
// compares against it.
constexpr uint8_t kPlain = 0, kRepair = 1, kUnlockChoice = 2, kSelection = 3, kFreeShop = 4;
constexpr uint32_t kContinueWaitMs = 30000;

// Copies a received list into a vector of its own, sized by the received count.
template <class S>
std::vector<uint32_t> ValuesOf(const S& list) {
    return std::vector<uint32_t>(list.data, list.data + list.count);
}

}  // namespace

int32_t OnItemSelectList(const RecordView<ItemSelectListMsg>& msg) {
    using namespace item_choice_msgs;
    const uint8_t kind = msg.Get<Kind>();
    // Rejected before any store is touched, so an unknown kind leaves the earlier lists as they
    // were.
    if (kind > kFreeShop) {
        WriteClientLogF(1, 0, "item list of kind %u, dropped", kind);
        return 0;
    }
    const std::u16string title = ReceivedText(msg.Get<Title>().Text(), kItemChoiceTextChars);
    const std::u16string second = ReceivedText(msg.Get<SecondText>().Text(), kItemChoiceTextChars);
    const std::vector<uint32_t> values = ValuesOf(msg.Get<Values>());
    ItemSelectLists& lists = GetItemSelectLists();
    switch (kind) {
        case kPlain:
            lists.plainValues = values;
            lists.plainTitle = title;
            // The card choice gets the same title and values as the plain list.
            SetCardChoiceList(title, values);
            break;
        case kRepair:
            // When no repair list can be built, the player gets a notice, the server is told that
            // the repair has ended, and the return skips the deferred event.
            if (!BuildRepairList(values, repair::kModePotentialReset)) {
                ShowNoticeBox(LookupTextF("GAME_RESET_POTENTIAL_EMPTY"));
                SendRepairEnd();
                return 0;
            }
            break;
        case kUnlockChoice: {
            CItemUnlockManager& unlock = CItemUnlockManager::Instance();
            unlock.SetTitle(title);
            // Emptied first, otherwise the items of the previous list would remain in front of the
            // new ones.
            unlock.Clear();
            for (const uint32_t serial : values) unlock.AddItem(serial);
            unlock.SetConfirm(msg.Get<Value>());
            unlock.SetMessage(second);
            break;
        }
        case kSelection: {
            const auto counts = msg.Get<Counts>();
            CItemSelectManager& select = CItemSelectManager::Instance();
            select.SetTitle(title);
            select.ClearEntries();
            for (size_t i = 0; i < values.size(); ++i) {
                const auto k = static_cast<int32_t>(i);
                // Counts are matched to values by position. With three values and two counts the
                // third entry gets 0.
                select.AddEntry(static_cast<int32_t>(values[i]), k < counts.count ? counts[k] : 0);
            }
            select.SetConfirm(msg.Get<Value>());
            select.SetMessage(second);
            break;
        }
        // Only the free shop kind gets here, since larger kinds were dropped above. It uses none
        // of the received values.
        default:
            OpenFreeShopWindow();
            break;
    }
    // Widened from a byte, because the event's data is a 4-byte integer.
    const int32_t event = kind;
    PostDeferredEvent(kDeferredItemList, &event, static_cast<int32_t>(sizeof event));
    return 0;
}

int32_t OnItemChoiceResult(const RecordView<ItemChoiceResultMsg>& msg) {
    using namespace item_choice_msgs;
    // An open selection window takes the answer first, then the free shop; in both cases the
    // result is not looked at.
    if (IsItemSelectWndOpen()) {
        CloseItemSelectWnd();
        return 0;
    }
    if (IsFreeShopWindowOpen()) {
        RefreshFreeShopPrices();
        return 0;
    }
    switch (static_cast<int32_t>(msg.Get<Result>())) {
        case -1:
            // The notice appears only if the unlock window is not open, but the close call is made
            // either way.
            if (!IsItemUnlockWndOpen()) ShowNoticeBox(LookupTextF("GAME_SPECOPEN_ERROR-1"));
            CloseItemUnlockWnd();
            break;
        case 0: CloseItemUnlockWnd(); break;
        // Shows the notice without closing the unlock window.
        case 1: ShowNoticeBox(LookupTextF("GAME_SPECOPEN_ERROR1")); break;
        default: break;
    }
    return 0;
}

int32_t OnContinueOffer(const RecordView<ContinueOfferMsg>& msg) {
    using namespace item_choice_msgs;
    const uint32_t b = msg.Get<Amounts>(0);
    const uint32_t c = msg.Get<Amounts>(1);
    switch (msg.Get<OfferResult>()) {
        // The actual offer, with OK and Cancel, names the item; results 253 and 254 only write a
        // log line.
        case 0: ShowContinueMsgBox(msg.Get<ItemId>(), 1, true, kMsgBoxOkCancel, 0, b, c, 0, 0, nullptr, 1); break;
        case 253: AddLogMessage(kSystemLogChannel, LookupTextF("GAME_CONTINUE_ERR_USEIMPOSSIBLE").c_str()); break;
        case 254: AddLogMessage(kSystemLogChannel, LookupTextF("GAME_CONTINUE_ERR_MAXITEM").c_str()); break;
        // An OK-only box with item id 0 and a wait of 30000 ms, where the offer passes 0.
        case 255: ShowContinueMsgBox(0, 2, false, kMsgBoxOk, kContinueWaitMs, b, c, 0, 0, nullptr, 1); break;
        default: break;
    }
    return 0;
}
