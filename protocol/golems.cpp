/*
 * Handles the golem messages for owners and customers: setting up a sell shop, purchase shop or
 * warehouse, trading with another's golem, and the owner's sale reports. OnGolemOrder starts a
 * set-up by sending the request that fits the order; the matching open message then fills the
 * manager and stores the golem's serial in the shared GolemOrderState. Its ordering flag marks a
 * set-up in progress and is cleared by refusals. Item lists arrive either as one packed record per
 * message or as parallel arrays checked before use.
 */
#include "protocol/golems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "game/golem_order.h"
#include "game/item_manager.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_hock_manager.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/golem/golem_warehouse.h"

namespace {

constexpr size_t kGolemsTitleChars = 100;
constexpr size_t kHockTitleChars = 256;

// Result codes travel as unsigned bytes, and errors are negative: 255 becomes -1, 253 becomes -3.
int8_t Signed(uint8_t v) { return static_cast<int8_t>(v); }

// Order errors of the set-up messages: every one ends the set-up.
void ShowOrderError(int8_t code) {
    GetGolemOrderState().ordering = false;
    if (code == 0) {
        LogSystemLine(u"");
    } else {
        CGolemShopManager::ShowOrderError(code);
    }
}



}  // namespace

int32_t OnGolemOrder(const RecordView<GolemOrderMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    // A refusal ends here, before the order byte is looked at, so the shop's open flag keeps its
    // value.
    if (error < 0) {
        ShowOrderError(error);
        return 0;
    }
    GolemOrderState& state = GetGolemOrderState();
    HousingSends& sends = GetHousingSends();
    const uint8_t order = msg.Get<1>();
    // Order 255 clears the flag and every other order sets it, even one that is not known below.
    CGolemShopManager::Instance().SetOpenFlag(order != 255);
    if (order == 0) {
        state.ordering = true;
        sends.golemShopSet();
    } else if (order == 1) {
        state.ordering = true;
        sends.golemHockSet();
    } else if (order == 2) {
        // Orders 2 and 3 to 10 send the same warehouse request, but only the latter keep ordering
        // set and write a line first.
        state.ordering = false;
        sends.golemWarehouseSet();
    } else if (order >= 3 && order <= 10) {
        state.ordering = true;
        LogKey("GAME_SMSG_GOLEM_SETCOLLECT");
        sends.golemWarehouseSet();
    } else if (order == 255) {
        state.ordering = false;
    } else {
        // An unknown order changes neither the ordering flag nor sends a request; it is only
        // written to the client log.
        char line[64];
        std::snprintf(line, sizeof line, "err golem_order_r_recv %d", order);
        // Widens the text character by character, which is correct because the format and the
        // digits are plain ASCII.
        const std::u16string text(line, line + std::strlen(line));
        WriteClientLogByMode(text.c_str(), 1, 0, 1, 1);
    }
    return 0;
}

int32_t OnGolemShopSetOpen(const RecordView<GolemShopSetOpenMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    if (error < 0) {
        ShowOrderError(error);
        return 0;
    }
    const uint32_t serial = msg.Get<1>();
    GetGolemOrderState().setupSerial = serial;
    CGolemShopManager& shop = CGolemShopManager::Instance();
    shop.golemId = serial;
    shop.OpenSetup(msg.Get<3>(), msg.Get<4>() == 1);
    // The id is there while OpenSetup runs and is written again afterwards, so this message's id
    // stands whatever the call does to the field.
    shop.golemId = serial;
    const std::u16string comment = HousingText(msg.Get<2>().Text(), kGolemsTitleChars);
    // The comment is kept in the manager as well as shown in the window, and both are set after
    // OpenSetup.
    shop.comment = comment;
    CGolemSellShopSetWnd::Instance().SetComment(comment);
    return 0;
}

int32_t OnGolemShopSetResult(const RecordView<GolemShopSetResultMsg>& msg) {
    CGolemShopManager::ShowSetShopError(Signed(msg.Get<0>()));
    return 0;
}

int32_t OnGolemWarehouseSetOpen(const RecordView<GolemWarehouseSetOpenMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    if (error < 0) {
        ShowOrderError(error);
        return 0;
    }
    CGolemWHouseManager& manager = CGolemWHouseManager::Instance();
    manager.OpenWindow();
    GetGolemOrderState().setupSerial = msg.Get<1>();
    manager.comment = HousingText(msg.Get<2>().Text(), kGolemsTitleChars);
    // The edit box is touched only if the window is open after OpenWindow; the manager holds the
    // comment in either case.
    if (IsGolemWarehouseOpen()) CGolemWHouseWnd::Instance().CommentEdit().SetText(manager.comment.c_str());
    return 0;
}

int32_t OnGolemWarehouseItem(const RecordView<GolemWarehouseItemMsg>& msg) {
    // Items that arrive while the warehouse window is closed are dropped, so the window must be
    // opened before the items come.
    if (!IsGolemWarehouseOpen()) return 0;
    const wire::ByteSpan bytes = msg.Get<0>();
    ItemRecord record{};
    if (!UnpackHousingItem(&record, bytes.data, bytes.count, GolemWarehouseItemMsg::kId)) return 0;
    CGolemWHouseManager::Instance().AddItem(record);
    return 0;
}

int32_t OnGolemWarehouseShow(const RecordView<GolemWarehouseShowMsg>&) {
    ShowGolemWarehouse();
    return 0;
}

int32_t OnGolemWarehouseResult(const RecordView<GolemWarehouseResultMsg>& msg) {
    CGolemWHouseManager::Instance().ShowError(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnGolemAccessError(const RecordView<GolemAccessErrorMsg>& msg) {
    const int8_t code = Signed(msg.Get<0>());
    if (code == 0) return 0;
    // Codes -1 to -10 have their own text, with the sign removed: -3 looks up
    // GAME_SMSG_GOLEM_ACCESSERR3. Other non-zero codes go to the client log, and 0 shows nothing.
    if (code <= -1 && code >= -10) {
        LogSystemLine(LookupTextF("GAME_SMSG_GOLEM_ACCESSERR%d", -code));
        return 0;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%s, error code [ %d]", "golem", code);
    const std::u16string text(line, line + std::strlen(line));
    WriteClientLog(text.c_str(), 1, 1);
    return 0;
}

int32_t OnGolemShopOpen(const RecordView<GolemShopOpenMsg>& msg) {
    CGolemShopManager::Instance().OpenCustomerShop(msg.Get<0>());
    return 0;
}

int32_t OnGolemShopItem(const RecordView<GolemShopItemMsg>& msg) {
    ItemRecord record{};
    const wire::ByteSpan bytes = msg.Get<0>();
    // A record that fails to unpack is left out, and the goods added before it stay.
    if (!UnpackHousingItem(&record, bytes.data, bytes.count, GolemShopItemMsg::kId)) return 0;
    CGolemShopManager::Instance().AddGood(record);
    return 0;
}

int32_t OnGolemShopBuyResult(const RecordView<GolemShopBuyResultMsg>& msg) {
    CGolemShopManager::ShowDealError(Signed(msg.Get<0>()));
    return 0;
}

int32_t OnGolemShopSold(const RecordView<GolemShopSoldMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<2>();
    const wire::Span<uint16_t> counts = msg.Get<3>();
    // Ids and counts are paired by index and the report gets one length for both, so counts must
    // cover every id.
    if (!ListsCover(GolemShopSoldMsg::kId, ids.count, {counts.count})) return 0;
    CGolemShopManager::ShowSaleReport(msg.Get<1>(), ids.data, counts.data, ids.count);
    return 0;
}

int32_t OnGolemHockSetOpen(const RecordView<GolemHockSetOpenMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    if (error < 0) {
        // Purchase shops have their own error texts, so ShowOrderError is not used; the ordering
        // flag is cleared here instead, along with the shop's open flag. The minus works on an
        // int, so even -128 becomes 128 without overflow.
        LogSystemLine(LookupTextF("GAME_GOLEMHOCK_SETWND_OPEN_RESULT_ERR%d", -error));
        GetGolemOrderState().ordering = false;
        CGolemShopManager::Instance().SetOpenFlag(false);
        return 0;
    }
    const uint32_t golemSerial = msg.Get<1>();
    // The arguments do not follow the wire order: the 64-bit field 2 goes last, after the text and
    // the two byte fields.
    CGolemHockMng::Instance().OpenSetup(golemSerial, HousingText(msg.Get<3>().Text(), kHockTitleChars), msg.Get<4>(),
                                        msg.Get<5>() == 1, msg.Get<2>());
    GetGolemOrderState().setupSerial = golemSerial;
    return 0;
}

int32_t OnGolemHockSetResult(const RecordView<GolemHockSetResultMsg>& msg) {
    const int8_t result = Signed(msg.Get<0>());
    CGolemHockMng::ShowSetResult(result);
    // Only -1, -2 and -3 end the set-up. Any other result, such as -4 or 0, is shown but leaves
    // the ordering flag as it is.
    if (result < 0 && result >= -3) GetGolemOrderState().ordering = false;
    return 0;
}

int32_t OnGolemHockSetList(const RecordView<GolemHockSetListMsg>& msg) {
    const wire::Span<uint32_t> serials = msg.Get<0>();
    const wire::Span<uint16_t> counts = msg.Get<1>();
    const wire::Span<uint64_t> prices = msg.Get<2>();
    // Three parallel lists describe the registration, and the serials set the length. If one is
    // too short, nothing is applied.
    if (!ListsCover(GolemHockSetListMsg::kId, serials.count, {counts.count, prices.count})) return 0;
    CGolemHockMng::ApplyRegistration(serials.data, counts.data, prices.data, serials.count);
    return 0;
}

int32_t OnGolemHockOpen(const RecordView<GolemHockOpenMsg>& msg) {
    CGolemHockMng::Instance().OpenCustomerShop(msg.Get<0>());
    return 0;
}

int32_t OnGolemHockList(const RecordView<GolemHockListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<0>();
    const wire::Span<uint16_t> counts = msg.Get<1>();
    const wire::Span<uint64_t> prices = msg.Get<2>();
    if (!ListsCover(GolemHockListMsg::kId, ids.count, {counts.count, prices.count})) return 0;
    CGolemHockMng::Instance().SetPurchaseList(ids.data, counts.data, prices.data, ids.count,
                                              static_cast<int64_t>(std::min<uint64_t>(msg.Get<3>(), INT64_MAX)));
    return 0;
}

int32_t OnGolemHockSellResult(const RecordView<GolemHockSellResultMsg>& msg) {
    CGolemHockMng::ShowTradeError(Signed(msg.Get<0>()));
    return 0;
}

int32_t OnGolemHockCount(const RecordView<GolemHockCountMsg>& msg) {
    // The update belongs to an open purchase window; without one it is ignored.
    if (!IsGolemHockOpen()) return 0;
    CGolemHockMng::Instance().UpdateWanted(msg.Get<0>(), msg.Get<1>());
    return 0;
}

int32_t OnGolemHockBought(const RecordView<GolemHockBoughtMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<2>();
    const wire::Span<uint16_t> counts = msg.Get<3>();
    if (!ListsCover(GolemHockBoughtMsg::kId, ids.count, {counts.count})) return 0;
    // Field 1, the 64-bit value, goes in front of the lists, as in the sell shop's report; field 0
    // is not read.
    CGolemHockMng::ShowBoughtReport(msg.Get<1>(), ids.data, counts.data, ids.count);
    return 0;
}
