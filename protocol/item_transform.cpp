#include "protocol/item_transform.h"

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "protocol/system_line.h"
#include "windows/item/item_exchange_window.h"
#include "windows/item/item_info.h"
#include "windows/item/item_transform.h"

namespace {

constexpr int32_t kEventRefused = -14;
constexpr int32_t kFlagRefused = -2;

// The material window closes and so does the item detail window.
void EndItemTransform() {
    CloseItemTransWnd();
    CloseItemInfo();
}

// The inventory window and the shortcut icons show the items afresh.
void RefreshItemWindows() {
    uint32_t mask = 0;
    for (int32_t code : kStoreCodes) mask |= LocationBit(code);
    CItemManager::Instance().NotifyItemsChanged(mask);
}

}  // namespace

int32_t OnItemExchangeOpen(const RecordView<ItemExchangeOpenMsg>& msg) {
    ItemExChgSession& session = ItemExChgSession::Instance();
    session.Reset();
    session.SetExchangeId(static_cast<int32_t>(msg.Get<item_transform::Kind>()));
    OpenItemExChgWnd();
    return 0;
}

int32_t OnItemExchangeResult(const RecordView<ItemExchangeResultMsg>&) {
    if (IsItemExChgWndOpen()) CItemExChgWnd::Instance().Refresh();
    return 0;
}

int32_t OnItemTransformResult(const RecordView<ItemTransformResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<item_transform::Result>());
    if (result == kEventRefused || result == kFlagRefused) {
        LogSystemKey(result == kEventRefused ? "GAME_ITEMTRANS_ERROR_EVENT" : "GAME_ITEMTRANS_ERROR_FLAG");
        EndItemTransform();
    } else if (result != 0) {
        LogSystemKey("GAME_ITEMTRANS_ERROR");
    } else {
        EndItemTransform();
    }
    RefreshItemWindows();
    return 0;
}

int32_t OnItemTransformReleaseResult(const RecordView<ItemTransformReleaseResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<item_transform::Result>());
    // The release is asked from the item detail window: a done release and
    // an event refusal close it with the material window.
    if (result == kEventRefused) {
        LogSystemKey("GAME_ITEMTRANS_ERROR_EVENT");
        EndItemTransform();
    } else if (result != 0) {
        LogSystemKey("GAME_ITEMTRANS_ERROR");
    } else {
        EndItemTransform();
    }
    RefreshItemWindows();
    return 0;
}
