#include "protocol/golems.h"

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
#include "windows/golem/golem_hock_set.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_trade_windows.h"

namespace {

constexpr size_t kGolemsTitleChars = 100;
constexpr size_t kHockTitleChars = 256;
constexpr size_t kGolemNameChars = 256;
constexpr int32_t kOwnerReportChannel = -1;
// The bag lists whose purchase values the purchase set-up list replaces.
constexpr int32_t kBagStores[] = {2, 3, 4, 5};

int8_t Signed(uint8_t v) { return static_cast<int8_t>(v); }

void ReportLine(const std::u16string& text) { AddLogMessage(kOwnerReportChannel, text.c_str()); }

// Order errors of the set-up messages: every one ends the set-up.
void ShowOrderError(int8_t code) {
    GetGolemOrderState().ordering = false;
    if (code == 0) {
        LogSystemLine(u"");
    } else if (code <= -1 && code >= -7) {
        LogSystemLine(LookupTextF("GAME_SMSG_GOLEM_ORDERERR%d", -code));
    } else if (code == -12 || code == -13) {
        const std::u16string head = LookupTextF("GAME_SMSG_GOLEM_ORDERERR12_13_HEAD");
        const std::u16string body = LookupTextF("GAME_SMSG_GOLEM_ORDERERR%d", -code);
        LogSystemLine(head);
        LogSystemLine(body);
        const std::u16string box = head + u"\n" + body;
        ShowMsgBox(nullptr, box.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    }
}

void ReportItems(const char* key, const wire::Span<uint32_t>& ids, const wire::Span<uint16_t>& counts) {
    for (int32_t i = 0; i < ids.count; ++i) {
        if (static_cast<int32_t>(ids[i]) <= 0) continue;
        const std::u16string name = ItemTableName(static_cast<int32_t>(ids[i]));
        ReportLine(FillTextArguments(LookupTextF("%s", key),
                                     {TextArgument::Text(name.c_str()), TextArgument::Number(counts[i])}));
    }
}

std::u16string GolemName(uint32_t golemId) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (const CClientBaseChara* golem = manager ? manager->FindGolem(static_cast<int32_t>(golemId)) : nullptr) {
        return golem->GetName().substr(0, kGolemNameChars - 1);
    }
    for (const GolemListEntry& entry : CGolemHockMng::Instance().Entries()) {
        if (entry.golemId == golemId) return entry.name.substr(0, kGolemNameChars - 1);
    }
    return {};
}

bool UnpackNamedItem(GolemWindowItem* out, const wire::ByteSpan& bytes, int32_t messageId) {
    if (!UnpackHousingItem(&out->record, bytes.data, bytes.count, messageId)) return false;
    out->name = ItemTableName(static_cast<int32_t>(out->record.ItemId));
    return true;
}

}  // namespace

int32_t OnGolemOrder(const RecordView<GolemOrderMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    if (error < 0) {
        ShowOrderError(error);
        return 0;
    }
    GolemOrderState& state = GetGolemOrderState();
    HousingSends& sends = GetHousingSends();
    const uint8_t order = msg.Get<1>();
    if (order == 0) {
        state.ordering = true;
        sends.golemShopSet();
    } else if (order == 1) {
        state.ordering = true;
        sends.golemHockSet();
    } else if (order == 2) {
        state.ordering = false;
        sends.golemWarehouseSet();
    } else if (order >= 3 && order <= 10) {
        state.ordering = true;
        LogKey("GAME_SMSG_GOLEM_SETCOLLECT");
        sends.golemWarehouseSet();
    } else if (order == 255) {
        state.ordering = false;
    } else {
        char line[64];
        std::snprintf(line, sizeof line, "err golem_order_r_recv %d", order);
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
    CGolemSellShopSetWnd& window = CGolemSellShopSetWnd::Instance();
    window.golemSerial = serial;
    window.categoryText = LookupTextF("GAME_GOLEM_CATEGORY_%d", msg.Get<3>());
    window.flag = msg.Get<4>() == 1;
    window.title = HousingText(msg.Get<2>().Text(), kGolemsTitleChars);
    window.Open();
    return 0;
}

int32_t OnGolemShopSetResult(const RecordView<GolemShopSetResultMsg>& msg) {
    const int8_t result = Signed(msg.Get<0>());
    if (result <= 0 && result >= -5) LogSystemLine(LookupTextF("GAME_SMSG_GOLEM_SETSHOPERR%d", -result));
    return 0;
}

int32_t OnGolemWarehouseSetOpen(const RecordView<GolemWarehouseSetOpenMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    if (error < 0) {
        ShowOrderError(error);
        return 0;
    }
    CGolemWHouseManager::Instance().Reset();
    CGolemWHouseWnd& window = CGolemWHouseWnd::Instance();
    window.exists = true;
    window.shown = false;
    window.Open();
    window.golemSerial = msg.Get<1>();
    GetGolemOrderState().setupSerial = window.golemSerial;
    window.title = HousingText(msg.Get<2>().Text(), kGolemsTitleChars);
    return 0;
}

int32_t OnGolemWarehouseItem(const RecordView<GolemWarehouseItemMsg>& msg) {
    if (!CGolemWHouseWnd::Instance().exists) return 0;
    GolemWindowItem item;
    if (!UnpackNamedItem(&item, msg.Get<0>(), GolemWarehouseItemMsg::kId)) return 0;
    CGolemWHouseManager::Instance().items.push_back(std::move(item));
    return 0;
}

int32_t OnGolemWarehouseShow(const RecordView<GolemWarehouseShowMsg>&) {
    CGolemWHouseWnd& window = CGolemWHouseWnd::Instance();
    if (!window.exists) return 0;
    window.shown = true;
    window.Refresh();
    return 0;
}

int32_t OnGolemWarehouseResult(const RecordView<GolemWarehouseResultMsg>& msg) {
    CGolemWHouseManager::Instance().pending = false;
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if ((result <= -1 && result >= -5) || result == -7) {
        LogSystemLine(LookupTextF("GAME_SMSG_WAREHOUSE_ERR%d", -result));
        CGolemWHouseWnd& window = CGolemWHouseWnd::Instance();
        window.Close();
        window.exists = false;
        window.shown = false;
    }
    return 0;
}

int32_t OnGolemAccessError(const RecordView<GolemAccessErrorMsg>& msg) {
    const int8_t code = Signed(msg.Get<0>());
    if (code == 0) return 0;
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
    CGolemShopManager::Instance().Reset();
    CGolemSellShopWnd& window = CGolemSellShopWnd::Instance();
    if (window.IsOpen()) {
        window.Close();
        ++window.closes;
    }
    window.golemId = msg.Get<0>();
    window.golemName = GolemName(window.golemId);
    window.Open();
    return 0;
}

int32_t OnGolemShopItem(const RecordView<GolemShopItemMsg>& msg) {
    GolemWindowItem item;
    if (!UnpackNamedItem(&item, msg.Get<0>(), GolemShopItemMsg::kId)) return 0;
    CGolemShopManager::Instance().items.push_back(std::move(item));
    return 0;
}

int32_t OnGolemShopBuyResult(const RecordView<GolemShopBuyResultMsg>& msg) {
    const int8_t result = Signed(msg.Get<0>());
    if (result <= -1 && result >= -9) LogSystemLine(LookupTextF("GAME_SMSG_GOLEM_SHOPDEALERR%d", -result));
    return 0;
}

int32_t OnGolemShopSold(const RecordView<GolemShopSoldMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<2>();
    const wire::Span<uint16_t> counts = msg.Get<3>();
    if (!ListsCover(GolemShopSoldMsg::kId, ids.count, {counts.count})) return 0;
    const uint64_t money = msg.Get<1>();
    if (money != 0) {
        ReportLine(FillTextArguments(LookupTextF("GAME_SMSG_GOLEM_SELLMONEY"),
                                     {TextArgument::Number(static_cast<int64_t>(money))}));
    } else {
        ReportLine(LookupTextF("GAME_SMSG_GOLEM_SELLNOT"));
    }
    ReportItems("GAME_SMSG_GOLEM_SELLINFO", ids, counts);
    return 0;
}

int32_t OnGolemHockSetOpen(const RecordView<GolemHockSetOpenMsg>& msg) {
    const int8_t error = Signed(msg.Get<0>());
    if (error < 0) {
        LogSystemLine(LookupTextF("GAME_GOLEMHOCK_SETWND_OPEN_RESULT_ERR%d", -error));
        GetGolemOrderState().ordering = false;
        return 0;
    }
    CGolemHockSetWnd& window = CGolemHockSetWnd::Instance();
    window.golemSerial = msg.Get<1>();
    window.money = msg.Get<2>();
    window.title = HousingText(msg.Get<3>().Text(), kHockTitleChars);
    window.category = msg.Get<4>();
    window.flag = msg.Get<5>() == 1;
    window.open = true;
    GetGolemOrderState().setupSerial = window.golemSerial;
    return 0;
}

int32_t OnGolemHockSetResult(const RecordView<GolemHockSetResultMsg>& msg) {
    const int8_t result = Signed(msg.Get<0>());
    const char* key = nullptr;
    switch (result) {
        case 0: key = "GAME_SMSG_GOLEM_SETHOCK"; break;
        case -3: key = "GAME_GOLEMHOCK_NOT_SET_GOODS"; break;
        case -2: key = "GAME_GOLEMHOCK_LOSE_SET_GOLEM"; break;
        case -1: key = "GAME_GOLEMHOCK_FAILED_SET_GOLEM"; break;
        default: return 0;
    }
    LogKey(key);
    if (result < 0) GetGolemOrderState().ordering = false;
    return 0;
}

int32_t OnGolemHockSetList(const RecordView<GolemHockSetListMsg>& msg) {
    const wire::Span<uint32_t> serials = msg.Get<0>();
    const wire::Span<uint16_t> counts = msg.Get<1>();
    const wire::Span<uint64_t> prices = msg.Get<2>();
    if (!ListsCover(GolemHockSetListMsg::kId, serials.count, {counts.count, prices.count})) return 0;
    CItemManager& items = CItemManager::Instance();
    for (int32_t code : kBagStores) {
        const ItemStore* store = items.GetStoreByKind(code);
        if (store == nullptr) continue;
        for (const ItemRecord& held : *store) {
            if (ItemRecord* item = items.FindItem(static_cast<int32_t>(held.Serial))) {
                item->Stamp1Word = 0;
                item->Stamp1 = 0;
            }
        }
    }
    for (int32_t i = 0; i < serials.count; ++i) {
        if (ItemRecord* item = items.FindItem(static_cast<int32_t>(serials[i]))) {
            item->Stamp1Word = counts[i];
            item->Stamp1 = prices[i];
        }
    }
    return 0;
}

int32_t OnGolemHockOpen(const RecordView<GolemHockOpenMsg>& msg) {
    CGolemHockWnd& window = CGolemHockWnd::Instance();
    window.golemId = msg.Get<0>();
    window.Open();
    return 0;
}

int32_t OnGolemHockList(const RecordView<GolemHockListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<0>();
    const wire::Span<uint16_t> counts = msg.Get<1>();
    const wire::Span<uint64_t> prices = msg.Get<2>();
    if (!ListsCover(GolemHockListMsg::kId, ids.count, {counts.count, prices.count})) return 0;
    CGolemHockWnd& window = CGolemHockWnd::Instance();
    window.goods.clear();
    for (int32_t i = 0; i < ids.count; ++i) window.goods.push_back({ids[i], counts[i], prices[i]});
    window.golemMoney = msg.Get<3>();
    return 0;
}

int32_t OnGolemHockSellResult(const RecordView<GolemHockSellResultMsg>& msg) {
    static constexpr const char* kKeys[] = {
        "GAME_GOLEMHOCK_FAILED_TRADE",       "GAME_GOLEMHOCK_LOSE_TRACK_GOLEM", "GAME_GOLEMHOCK_CANT_TRADE_MY_GOLEM",
        "GAME_GOLEMHOCK_NO_TRADE_GOODS",     "GAME_GOLEMHOCK_TRADE_PRICE_OVER", "GAME_GOLEMHOCK_SHORT_MONEY",
        "GAME_GOLEMHOCK_OVER_HAVE",
    };
    const int8_t result = Signed(msg.Get<0>());
    if (result <= -1 && result >= -7) LogKey(kKeys[-result - 1]);
    return 0;
}

int32_t OnGolemHockCount(const RecordView<GolemHockCountMsg>& msg) {
    CGolemHockWnd& window = CGolemHockWnd::Instance();
    if (!window.IsOpen()) return 0;
    const uint32_t itemId = msg.Get<0>();
    for (GolemHockGoods& goods : window.goods) {
        if (goods.itemId == itemId) goods.count = msg.Get<1>();
    }
    window.Refresh();
    return 0;
}

int32_t OnGolemHockBought(const RecordView<GolemHockBoughtMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<2>();
    const wire::Span<uint16_t> counts = msg.Get<3>();
    if (!ListsCover(GolemHockBoughtMsg::kId, ids.count, {counts.count})) return 0;
    if (ids.count > 0) {
        ReportLine(FillTextArguments(LookupTextF("GAME_GOLEMHOCK_BOUGHT_PRICE_RESULT"),
                                     {TextArgument::Number(static_cast<int64_t>(msg.Get<1>()))}));
    } else {
        ReportLine(LookupTextF("GAME_GOLEMHOCK_CANT_BOUGHT"));
    }
    ReportItems("GAME_GOLEMHOCK_BOUGHT_RESULT", ids, counts);
    return 0;
}
