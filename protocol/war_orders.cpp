/*
 * Carries the war messages into the shared WarOrderData and the order manager, then brings the
 * windows up to date. Orders for the recapture gauge live in the data's slots, with currentIndex
 * marking the one in use or -1 for none; the war orders themselves go to CWarOrderMng. Handlers
 * change the data first and call the refresh helpers last, since those helpers make windows read
 * it again. Map markers and the gauge music are left alone on the two maps listed in
 * kNoMarkerMaps.
 */
#include "protocol/war_orders.h"

#include <string>

#include "core/text/text_table.h"
#include "field/field_map.h"
#include "platform/os/clock.h"
#include "protocol/record_lists.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/guide/world_map.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_order_mng.h"
#include "windows/war/war_order_wnd.h"
#include "windows/war/war_orders.h"
#include "windows/war/war_result_windows.h"

namespace {

constexpr uint8_t kResultDefense = 1;
constexpr uint8_t kResultRecover = 2;
constexpr uint8_t kResultOffense = 3;

int32_t CurrentMap() { return CFieldMap::Instance().GetCurrentMapId(); }

bool OnNoMarkerMap() {
    const int32_t map = CurrentMap();
    return map == WarOrderData::kNoMarkerMaps[0] || map == WarOrderData::kNoMarkerMaps[1];
}

// Draws nothing itself: it raises a counter that tells of a change.
void RedrawMarkers() {
    if (!OnNoMarkerMap()) ++GetWarOrderData().markerRedraws;
}

// Redraws the open war order window, else opens the one shown last.
void RefreshWarOrderWindows() {
    if (IsWarOrderWindowOpen()) {
        ++GetWarOrderData().warOrderRedraws;
        RefreshWarOrderDetail();
    } else {
        OpenLastWarOrderWnd();
    }
}

// After a change of the maps: the open gauge window shows the new names, or
// the one shown last opens; then the war order window and the war music.
void ShowRecaptureChange() {
    if (IsRecaptureGaugeOpen()) {
        RefreshRecaptureGaugeNames();
    } else {
        OpenLastRecaptureGauge();
    }
    if (!IsWarOrderWindowOpen()) OpenLastWarOrderWnd();
    if (!OnNoMarkerMap()) CWarOrderMng::Instance().UpdateGaugeBgm();
}

// Unlike RefreshWarOrderWindows, this leaves a closed window closed, so timer ticks and count
// changes do not bring it up.
void RedrawOpenWarOrderWindows() {
    if (!IsWarOrderWindowOpen()) return;
    ++GetWarOrderData().warOrderRedraws;
    RefreshWarOrderDetail();
}

}  // namespace

int32_t OnWarResult(const RecordView<WarResultMsg>& msg) {
    using namespace war_order;
    const uint8_t kind = msg.Get<Kind>();
    if (kind == kResultDefense || kind == kResultOffense) {
        GetWarOrderData().resultState = 2;  // the war order timer ended
        // Goes through int32_t to keep the sign: 0xFFFFFFFF becomes -1, not 4294967295.
        const auto amount = [](uint32_t v) { return static_cast<int64_t>(static_cast<int32_t>(v)); };
        // The message's third value goes first, then the first and second.
        COfDeWarResultWnd::Instance().SetAmounts(amount(msg.Get<Values>(2)), amount(msg.Get<Values>(0)),
                                                 amount(msg.Get<Values>(1)), msg.Get<Value1>());
        OpenDefenseResultWnd(kind == kResultDefense ? COfDeWarResultWnd::kDefence : COfDeWarResultWnd::kOffence);
    } else if (kind == kResultRecover) {
        OpenRecoverResultWnd();
    }
    // Independent of the kind, so the reception can open beside a result window or alone.
    if (msg.Get<Reception>() != 0) OpenCaptureReceptionWnd();
    return 0;
}

int32_t OnCaptureReceptionOpen(const RecordView<CaptureReceptionOpenMsg>&) {
    OpenCaptureReceptionWnd();
    return 0;
}

int32_t OnCaptureReceptionResult(const RecordView<CaptureReceptionResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<war_order::Result>());
    if (result < 0) {  // bit 0x80: refused
        // The sign stays in the key: raw 255 is -1 and looks up the text ending in ERR-1.
        LogSystemLine(LookupTextF("GAME_CAPTURERECEPTIONWND_ERR%d", result));
        return 0;
    }
    RefreshWarOrderWindows();
    OpenLastRecaptureGauge();
    return 0;
}

int32_t OnWarOrderSingle(const RecordView<WarOrderSingleMsg>& msg) {
    WarOrderData& data = GetWarOrderData();
    const uint32_t id = msg.Get<war_order::OrderId>();
    // Order id 0 means there is no order left: the gauges close and the slots are emptied.
    if (id == 0) {
        CloseAllWarGaugeWindows();
        data.ClearSlots();
        return 0;
    }
    data.single = 1;
    data.currentIndex = -1;
    WarOrderSlot& first = data.slots[0];
    // Slot 0 is taken only if it is free (-1) or already holds this order. Another order there is
    // kept, and currentIndex then stays -1 unless the map is a no-marker map.
    if (first.orderId == -1 || first.orderId == static_cast<int32_t>(id)) {
        first = {static_cast<int32_t>(id), msg.Get<war_order::Flag>(), 1};
        if (static_cast<int32_t>(id) == CurrentMap()) data.currentIndex = 0;
    }
    if (OnNoMarkerMap()) data.currentIndex = 0;
    ShowRecaptureChange();
    RedrawMarkers();
    return 0;
}

int32_t OnWarOrderList(const RecordView<WarOrderListMsg>& msg) {
    using namespace war_order;
    const wire::Span<uint32_t> ids = msg.Get<OrderIds>();
    // The loops below index the name and flag bytes by the number of ids, so those lists have to
    // cover it.
    if (!ListsCover(ids.count, {msg.Get<NameBytes>().count, msg.Get<FlagBytes>().count}, "war order list")) return 0;
    WarOrderData& data = GetWarOrderData();
    bool any = false;
    for (int32_t i = 0; i < ids.count; ++i) any = any || ids[i] != 0;
    // A list that is empty or holds only zeros counts as no orders, like id 0 in OnWarOrderSingle.
    if (!any) {
        CloseAllWarGaugeWindows();
        data.ClearSlots();
        return 0;
    }
    // Coming from a single order, the gauge windows are closed first; ShowRecaptureChange then
    // opens the last one anew instead of only refreshing its names.
    if (data.single == 1) {
        CloseRecaptureGaugeMiniWnd();
        CloseRecaptureGaugeWnd();
    }
    data.single = 0;
    data.slots = {};
    data.currentIndex = -1;
    for (int32_t i = 0; i < ids.count; ++i) {
        data.slots[static_cast<size_t>(i)] = {static_cast<int32_t>(ids[i]), msg.Get<NameBytes>().data[i],
                                              msg.Get<FlagBytes>().data[i]};
        // If the current map is listed twice, the later entry wins.
        if (static_cast<int32_t>(ids[i]) == CurrentMap()) data.currentIndex = i;
    }
    // Here the match with the current map is given up for the first entry holding kDefaultOrder.
    // Without such an entry currentIndex stays -1.
    if (msg.Get<Flag>() == 0 || OnNoMarkerMap()) {
        data.currentIndex = -1;
        for (int32_t i = 0; i < ids.count; ++i) {
            if (ids[i] == WarOrderData::kDefaultOrder) {
                data.currentIndex = i;
                break;
            }
        }
    }
    ShowRecaptureChange();
    RedrawMarkers();
    return 0;
}

int32_t OnWarMapMarkers(const RecordView<WarMapMarkersMsg>& msg) {
    using namespace war_order;
    const wire::Span<uint32_t> ids = msg.Get<MarkerMapIds>();
    const wire::ByteSpan percents = msg.Get<MarkerPercents>();
    // Each map id needs a percentage at the same position.
    if (!ListsCover(ids.count, {percents.count}, "recapture gauges")) return 0;
    std::vector<uint32_t> mapIds(ids.count);
    for (int32_t i = 0; i < ids.count; ++i) mapIds[static_cast<size_t>(i)] = ids[i];
    ShowRecaptureGaugesOnWorldMap(mapIds.data(), percents.data, ids.count);
    return 0;
}

int32_t OnWarTimer(const RecordView<WarTimerMsg>& msg) {
    const uint32_t seconds = msg.Get<war_order::Seconds>();
    // Zero, or a value that is negative as a signed number, leaves a running timer as it was.
    if (static_cast<int32_t>(seconds) <= 0) return 0;
    WarOrderData& data = GetWarOrderData();
    data.resultState = 1;
    data.timerSeconds = seconds;
    // The local clock at arrival is kept with the length, so the time left can be worked out
    // later. All three values are set before StartTimers runs.
    data.timerStart = platform::TimeGetTime();
    CWarOrderMng::Instance().StartTimers();
    RedrawOpenWarOrderWindows();
    return 0;
}

int32_t OnWarOrders(const RecordView<WarOrdersMsg>& msg) {
    using namespace war_order;
    const wire::ByteSpan kinds = msg.Get<OrderStates>();
    if (!ListsCover(kinds.count,
                    {msg.Get<OrderListIds>().count, msg.Get<TargetStates>(0).count, msg.Get<TargetStates>(1).count,
                     msg.Get<TargetStates>(2).count, msg.Get<TargetValues>(0).count, msg.Get<TargetValues>(1).count,
                     msg.Get<TargetValues>(2).count},
                    "war order list")) {
        return 0;
    }
    CWarOrderMng& mng = CWarOrderMng::Instance();
    for (int32_t i = 0; i < kinds.count; ++i) {
        const auto state = static_cast<int8_t>(kinds.data[i]);
        const auto id = static_cast<int32_t>(msg.Get<OrderListIds>()[i]);
        // A state of zero or below carries no targets to store, so only the area is set.
        if (state <= 0) {
            mng.SetOrderArea(id, state);
            continue;
        }
        std::array<uint8_t, 3> states{};
        std::array<int32_t, 3> values{};
        for (int k = 0; k < 3; ++k) {
            // Targets lie in columns: target k of order i is entry i of list k, so the third
            // target of order 5 is TargetStates(2), entry 5.
            states[static_cast<size_t>(k)] = msg.Get<TargetStates>(k).data[i];
            values[static_cast<size_t>(k)] = static_cast<int32_t>(msg.Get<TargetValues>(k)[i]);
        }
        mng.AddOrder(id, state, states, values, 1);
    }
    RefreshWarOrderWindows();
    if (!OnNoMarkerMap()) mng.UpdateGaugeBgm();
    RedrawMarkers();
    return 0;
}

int32_t OnWarOrderUpdate(const RecordView<WarOrderUpdateMsg>& msg) {
    using namespace war_order;
    const auto state = static_cast<int8_t>(msg.Get<Kind>());
    const auto id = static_cast<int32_t>(msg.Get<OrderId>());
    const std::array<uint8_t, 3> states = {msg.Get<Bytes>(0), msg.Get<Bytes>(1), msg.Get<Bytes>(2)};
    CWarOrderMng& mng = CWarOrderMng::Instance();
    // An order of another map is only announced; the manager's orders and the window are not
    // updated here.
    if (static_cast<int32_t>(msg.Get<MapId>()) != CurrentMap()) {
        mng.NotifyOtherMapOrder(id, states);
        return 0;
    }
    // This message has no target values, so -1 stands in for all three. If UpdateOrder does not
    // take the change, the order is entered by its state as in OnWarOrders, but with 0 as the last
    // argument.
    if (!mng.UpdateOrder(id, state, states, {-1, -1, -1})) {
        if (state <= 0) {
            mng.SetOrderArea(id, state);
        } else {
            mng.AddOrder(id, state, states, {-1, -1, -1}, 0);
        }
    }
    RedrawOpenWarOrderWindows();
    return 0;
}

int32_t OnWarOrderTargetCounts(const RecordView<WarOrderTargetCountsMsg>& msg) {
    // Group g uses fields 3g, 3g + 1 and 3g + 2: group 2 has its id in field 6, its count in 7 and
    // its target index in 8.
    const std::array<uint32_t, 5> ids = {msg.Get<0>(), msg.Get<3>(), msg.Get<6>(), msg.Get<9>(), msg.Get<12>()};
    const std::array<uint16_t, 5> values = {msg.Get<1>(), msg.Get<4>(), msg.Get<7>(), msg.Get<10>(), msg.Get<13>()};
    const std::array<uint8_t, 5> indexes = {msg.Get<2>(), msg.Get<5>(), msg.Get<8>(), msg.Get<11>(), msg.Get<14>()};
    for (size_t i = 0; i < ids.size(); ++i) {
        // Groups with an id of zero or below are unused, and later groups are still read.
        if (static_cast<int32_t>(ids[i]) <= 0) continue;
        CWarOrderMng::Instance().SetTargetCount(static_cast<int32_t>(ids[i]), values[i], indexes[i]);
    }
    RedrawOpenWarOrderWindows();
    return 0;
}
