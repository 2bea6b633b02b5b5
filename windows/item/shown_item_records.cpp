/*
 * Resolves a serial to the item record it names by asking the store that owns the serial's numeric
 * range. The public lookup refuses serials of 0 or less, hands the others to the range search and
 * turns to the mannequin store only when that search finds nothing. Each result is the pointer the
 * store gave; no record is copied here.
 */
#include "windows/item/shown_item_records.h"

#include "game/item_manager.h"
#include "game/mannequin_store.h"
#include "game/trans_catalog.h"
#include "windows/appearance/mannequin_window.h"
#include "windows/card/chip_warehouse.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/golem/golem_warehouse.h"
#include "windows/shop/stall_item_store.h"
#include "windows/status/chara_equip_info.h"
#include "windows/trade/trade_manager.h"
#include "windows/warehouse/warehouse_manager.h"
#include "windows/warehouse/warehouse_transport.h"

namespace {

// The first serial of each store's range; a range ends where the next begins.
constexpr int32_t kShownWarehouseFirst = 200000000;
constexpr int32_t kShownGolemFirst = 300000000;
constexpr int32_t kShownTradeFirst = 400000000;
constexpr int32_t kShownStallFirst = 500000000;
constexpr int32_t kShownGardenFirst = 600000000;
constexpr int32_t kShownChipFirst = 700000000;
constexpr int32_t kShownInspectedFirst = 800000000;
constexpr int32_t kShownOwnedHighFirst = 900000000;

// The warehouse's own list is searched first, and the move manager is asked only when nothing
// there matches.
const ItemRecord* FindWarehouseRecord(int32_t serial) {
    for (const ItemRecord& r : CWarehouseManager::Instance().Items()) {
        if (static_cast<int32_t>(r.Serial) == serial) return &r;
    }
    return CWarehouseMoveManager::Instance().FindRecord(static_cast<uint32_t>(serial));
}

const ItemRecord* FindTradePartnerRecord(int32_t serial) {
    for (const ItemRecord& r : CTradeMng::Instance().PartnerItems()) {
        if (static_cast<int32_t>(r.Serial) == serial) return &r;  // kept under the raised serial
    }
    return nullptr;
}

// The store of the serial's range.
const ItemRecord* FindInRange(int32_t serial) {
    const auto u = static_cast<uint32_t>(serial);
    CItemManager& items = CItemManager::Instance();
    // The tests run upwards, so each needs just its range's upper bound: 450000000 fails the first
    // two and passes the third, the trade partner's. Own items are asked before the warehouse, so
    // one numbered 200000000 or more is still found here.
    if (serial < kShownGolemFirst) {
        if (const ItemRecord* r = items.FindItem(serial)) return r;
        return serial >= kShownWarehouseFirst ? FindWarehouseRecord(serial) : nullptr;
    }
    if (serial < kShownTradeFirst) {
        if (const ItemRecord* r = CGolemWHouseManager::Instance().FindItem(u)) return r;
        return CGolemShopManager::Instance().FindItem(u);
    }
    if (serial < kShownStallFirst) return FindTradePartnerRecord(serial);
    if (serial < kShownGardenFirst) return StallItemStore::Instance().FindItem(serial);
    if (serial < kShownChipFirst) return FlyGardenState::Instance().FindItem(u);
    if (serial < kShownInspectedFirst) return CChipWarehouseManager::Instance().FindItemRecord(serial);
    if (serial < kShownOwnedHighFirst) return CCharaEquipInfoWnd::Instance().FindItem(u);
    // Own items and the catalogue share the top range, and a serial past the catalogue's last is
    // refused before either is asked.
    if (u > kTransCatalogSerialLast) return nullptr;
    if (const ItemRecord* r = items.FindItem(serial)) return r;
    return CTransCatalogManager::Instance().FindItemBySerial(u);
}

}  // namespace

const ItemRecord* FindShownItemRecord(int32_t serial) {
    if (serial <= 0) return nullptr;
    if (const ItemRecord* r = FindInRange(serial)) return r;
    // While the mannequin window is closed, a serial the ranges do not know stays unresolved.
    return IsMannequinWindowOpen() ? MannequinStore::Instance().FindItemBySerial(serial) : nullptr;
}
