// The war order state on its real road: the peer starts the war timer
// (7117) and hands out orders (7120) through the game receive table; the
// orders take their targets from the sample order tables; standing in an
// order's area sends the move report (4600) and the area record (7123) the
// peer reads field by field, at most once per five seconds; updates (7121)
// and counts (7122) decide orders. Plus the deciding rules, the sorts, the
// selection and the music in tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/war_order_tables.h"
#include "field/field_map.h"
#include "protocol/war_orders.h"
#include "services/window_registry.h"
#include "session/game_msg_ids.h"
#include "session/tests/game_peer_connection.h"
#include "tools/knight_war_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/layout_records.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/tests/war_window_fixture.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_order_mng.h"
#include "windows/war/war_order_wnd.h"
#include "windows/war/war_orders.h"
#include "windows/war/war_result_windows.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U32List;

constexpr uint8_t kNone = WarOrderEntry::kUndecided;

// The fake world the manager reads: the own cell, the clock, what it said
// and played.
struct OrderWorld {
    int32_t x = 0, z = 0;
    uint32_t now = 100000;
    std::vector<std::u16string> said;
    std::vector<int32_t> music;
};
OrderWorld& World() {
    static OrderWorld world;
    return world;
}

void LoadOrderTables() {
    const std::string info = tools::KnightWarSampleOrderInfo();
    const std::string params = tools::KnightWarSampleOrderParams();
    ASSERT_TRUE(CWarOrderInfoContainer::Instance().Load(info.data(), info.size()));
    ASSERT_TRUE(CWarOrderParamContainer::Instance().Load(params.data(), params.size()));
}

// Fake hooks; the senders stay the game's.
void UseFakeWorld() {
    World() = OrderWorld{};
    CWarOrderMng::Hooks& hooks = CWarOrderMng::GetHooks();
    hooks.ownCell = [](int32_t* x, int32_t* z, float* wx, float* wz, float* degrees) {
        *x = World().x;
        *z = World().z;
        *wx = static_cast<float>(World().x * 10 + 3);
        *wz = static_cast<float>(World().z * 10 + 4);
        *degrees = 90.0f;
        return true;
    };
    hooks.announce = [](const std::u16string& text) { World().said.push_back(text); };
    hooks.playMusic = [](int32_t number) { World().music.push_back(number); };
    hooks.now = [] { return World().now; };
}

class WarOrderStateTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        LoadOrderTables();
        saved_ = CWarOrderMng::GetHooks();
        UseFakeWorld();
        ResetWarOrderData();
        ResetWarGaugeState();
        CWarOrderMng::Instance().Reset();
        CWarOrderMng::Instance().Display() = WarOrderDisplay{};
        OpenDesktopAndPeer();
    }
    void TearDown() override {
        CloseAllWarGaugeWindows();
        CloseDesktopAndPeer();
        CWarOrderMng::Instance().Reset();
        CWarOrderMng::GetHooks() = saved_;
        ResetWarOrderData();
        ResetWarGaugeState();
    }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }

    CWarOrderMng::Hooks saved_;
};

TEST_F(WarOrderStateTest, OrdersComeWithTheirTargetsAndStandingInAnAreaReportsIt) {
    Send(realm::GameRecordWriter(7117).U32(600).Record());
    ASSERT_TRUE(PollUntil([] { return GetWarOrderData().resultState == 1; }));
    // Order 1 listed as number 3 with two guards down; order 2 announced
    // (state -1: its approach areas).
    Send(LayoutRecord<WarOrdersMsg>(ByteList{3, 0xFF}, U32List{1, 2}, ByteList{kNone, kNone}, ByteList{kNone, kNone},
                                    ByteList{kNone, kNone}, U32List{0xFFFFFFFFu, 0}, U32List{2, 0},
                                    U32List{0xFFFFFFFFu, 0}));
    CWarOrderMng& mng = CWarOrderMng::Instance();
    ASSERT_TRUE(PollUntil([&mng] { return mng.Orders().size() == 1 && mng.Areas().size() == 1; }));
    const WarOrderEntry order = mng.GetOrder(1);
    EXPECT_EQ(order.number, 3);
    EXPECT_EQ(order.name, u"Take the east gate");
    EXPECT_EQ(order.result, -1);
    EXPECT_EQ(order.counted, (std::array<int32_t, 3>{-1, 1, -1}));
    EXPECT_EQ(order.values[1], 2);
    EXPECT_EQ(order.timed, 2);
    EXPECT_EQ(order.values[2], 600) << "ten minutes from the table";
    EXPECT_EQ(order.startTick, World().now);
    EXPECT_EQ(order.areaSlots[0], 0);
    EXPECT_EQ(order.areas[0], (WarOrderRect{10, 20, 14, 24}));
    EXPECT_TRUE(World().said.empty()) << "the list is quiet";
    EXPECT_EQ(World().music, (std::vector<int32_t>{1150})) << "the order's start music";
    EXPECT_EQ(mng.OrderMusicPriority(), 5);
    EXPECT_EQ(mng.Areas().at(2).kind, -1);
    EXPECT_EQ(mng.Areas().at(2).flags[0], 1);
    EXPECT_TRUE(IsWarOrderWindowOpen()) << "the war order window shown last";

    // Into the gate's area: 4600 then 7123 {1, 1, 0}; not again for five seconds.
    World().x = 12;
    World().z = 22;
    mng.CheckTargetAreas();
    const std::vector<uint8_t>* move = connection_.AwaitAnswer(4600);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(Be16(*move, 2), 123);
    EXPECT_EQ(Be16(*move, 4), 224);
    EXPECT_EQ(Be16(*move, 6), 90);
    EXPECT_EQ(Be16(*move, 8), 1);
    const std::vector<uint8_t>* enter = connection_.AwaitAnswer(kGameMsgNpcEvent7123);
    ASSERT_NE(enter, nullptr);
    ASSERT_EQ(enter->size(), 8u);
    EXPECT_EQ(Be32(*enter, 2), 1u);
    EXPECT_EQ((*enter)[6], 1) << "a target area";
    EXPECT_EQ((*enter)[7], 0);
    World().now += 5000;
    mng.CheckTargetAreas();
    World().now += 1;
    mng.CheckTargetAreas();
    ASSERT_NE(connection_.AwaitAnswer(kGameMsgNpcEvent7123), nullptr) << "5001 ms later";
    const auto& received = connection_.Peer().Log().received;
    EXPECT_EQ(std::count(received.begin(), received.end(), kGameMsgNpcEvent7123), 2);

    // The bridge's approach area: kind byte 0.
    World().x = 30;
    World().z = 8;
    mng.CheckOrderAreas();
    enter = connection_.AwaitAnswer(kGameMsgNpcEvent7123);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(Be32(*enter, 2), 2u);
    EXPECT_EQ((*enter)[6], 0) << "an approach area";

    // Three more guards, then the last two and the gate: the order succeeds,
    // says so, gives its music back and sends no more area reports.
    Send(LayoutRecord<WarOrderTargetCountsMsg>(1u, 5, 1, 1u, 9, 2, 0u, 0, 0, 0u, 0, 0, 0u, 0, 0));
    ASSERT_TRUE(PollUntil([&mng] { return mng.GetOrder(1).values[1] == 5; }));
    EXPECT_EQ(mng.GetOrder(1).values[2], 600) << "index 2 is not a counted target";
    const int32_t here = CFieldMap::Instance().GetCurrentMapId();
    Send(LayoutRecord<WarOrderUpdateMsg>(3, 1u, 1, 1, kNone, static_cast<uint32_t>(here)));
    ASSERT_TRUE(PollUntil([&mng] { return mng.GetOrder(1).result == 1; }));
    EXPECT_EQ(World().said, (std::vector<std::u16string>{u"The order is fulfilled!"}));
    EXPECT_EQ(mng.OrderMusicPriority(), -1) << "no order music left";
    World().x = 12;
    World().z = 22;
    World().now += 10000;
    const uint32_t reported = mng.GetOrder(1).lastReport;
    mng.CheckTargetAreas();
    EXPECT_EQ(mng.GetOrder(1).lastReport, reported) << "a decided order reports nothing";
}

TEST_F(WarOrderStateTest, AnotherMapsOrderIsToldNotStored) {
    GetWarOrderData().resultState = 1;
    const int32_t here = CFieldMap::Instance().GetCurrentMapId();
    Send(LayoutRecord<WarOrderUpdateMsg>(2, 2u, 1, kNone, kNone, static_cast<uint32_t>(here + 1)));
    ASSERT_TRUE(PollUntil([] { return !World().said.empty(); }));
    EXPECT_EQ(World().said, (std::vector<std::u16string>{u"The order is fulfilled!"}));
    EXPECT_TRUE(CWarOrderMng::Instance().Orders().empty());
    // On this map an unlisted order is added, loudly.
    Send(LayoutRecord<WarOrderUpdateMsg>(4, 2u, kNone, kNone, kNone, static_cast<uint32_t>(here)));
    ASSERT_TRUE(PollUntil([] { return CWarOrderMng::Instance().Orders().size() == 1; }));
    EXPECT_EQ(CWarOrderMng::Instance().GetOrder(2).number, 4);
}

TEST(WarOrderRules, DecidingSortingSelectingAndMusic) {
    LoadOrderTables();
    const CWarOrderMng::Hooks saved = CWarOrderMng::GetHooks();
    UseFakeWorld();
    ResetWarOrderData();
    CWarOrderMng& mng = CWarOrderMng::Instance();
    mng.Reset();
    mng.Display() = WarOrderDisplay{};
    GetWarOrderData().resultState = 1;

    // Mode 0 with targets in groups 0, 0, 1: success needs both group-0
    // targets; the group-1 target alone fails the order.
    struct Decide {
        std::array<uint8_t, 3> states;
        int32_t result;
    };
    for (const Decide& d : {Decide{{1, kNone, kNone}, -1}, Decide{{1, 1, kNone}, 1}, Decide{{kNone, kNone, 1}, 2},
                            Decide{{0, 0, 0}, -1}}) {
        mng.Reset();
        GetWarOrderData().resultState = 1;
        mng.AddOrder(1, 1, d.states, {-1, -1, -1}, 1);
        ASSERT_EQ(mng.Orders().size(), 1u);
        EXPECT_EQ(mng.Orders()[0].result, d.result) << int{d.states[0]} << int{d.states[1]} << int{d.states[2]};
    }
    // Mode 1: the first decided target's state decides.
    mng.Reset();
    GetWarOrderData().resultState = 1;
    mng.AddOrder(2, 1, {2, kNone, kNone}, {-1, -1, -1}, 1);
    EXPECT_EQ(mng.GetOrder(2).result, 2);
    // A second listing of the same id and an order without a table row are
    // not added.
    mng.AddOrder(2, 5, {kNone, kNone, kNone}, {-1, -1, -1}, 1);
    mng.AddOrder(77, 1, {kNone, kNone, kNone}, {-1, -1, -1}, 1);
    EXPECT_EQ(mng.Orders().size(), 1u);

    // Sorting by state: undecided by their time left first, then 0, 1, 2.
    mng.Reset();
    GetWarOrderData().resultState = 1;
    mng.AddOrder(1, 4, {kNone, kNone, kNone}, {-1, -1, 300}, 1);  // undecided, 300 s
    mng.AddOrder(2, 2, {1, kNone, kNone}, {-1, -1, -1}, 1);       // success (mode 1)
    mng.Display().sortMode = 1;
    mng.SortByState();
    ASSERT_EQ(mng.Orders().size(), 2u);
    EXPECT_EQ(mng.Orders()[0].id, 1);
    mng.SortByNumber();
    EXPECT_EQ(mng.Orders()[0].id, 2);

    // Selection with the filter off skips decided orders; "previous" at the
    // first keeps the selection.
    mng.Display().sortMode = 0;
    mng.GetVisibleList(0);
    mng.Select(1);
    EXPECT_EQ(mng.SelectAdjacent(0), -1);
    EXPECT_EQ(mng.Selected(), 1);
    EXPECT_EQ(mng.SelectAdjacent(1), -1) << "order 2 is decided and hidden";
    mng.GetVisibleList(1);
    mng.Select(2);
    EXPECT_EQ(mng.SelectAdjacent(1), 1);
    EXPECT_EQ(mng.Selected(), 1);
    EXPECT_EQ(mng.GetOrder(1).newFlag, 0);

    // The gauge music: 29 → 1090, 30 → 1027 (or 1147 attacking), 101 → 1024;
    // an order's music holds it.
    mng.Reset();
    WarOrderData& data = GetWarOrderData();
    struct Music {
        uint8_t gauge;
        uint8_t single;
        int32_t music;
    };
    for (const Music& m : {Music{29, 0, 1090}, Music{30, 0, 1027}, Music{30, 1, 1147}, Music{100, 0, 1027},
                           Music{101, 0, 1024}}) {
        data.currentIndex = 0;
        data.slots[0].gauge = m.gauge;
        data.single = m.single;
        mng.UpdateGaugeBgm();
        EXPECT_EQ(mng.CurrentMusic(), m.music) << int{m.gauge};
    }
    GetWarOrderData().resultState = 1;
    mng.AddOrder(1, 1, {kNone, kNone, kNone}, {-1, -1, -1}, 1);
    EXPECT_EQ(mng.CurrentMusic(), 1150);
    data.slots[0].gauge = 10;
    mng.UpdateGaugeBgm();
    EXPECT_EQ(mng.CurrentMusic(), 1150) << "held by the order";

    mng.Reset();
    ResetWarOrderData();
    CWarOrderMng::GetHooks() = saved;
}

// The end of a session (logout, server change) drops the war's orders, their
// areas and music; the display settings stay for the next war.
TEST(WarOrderRules, TheSessionsEndDropsTheOrdersAndKeepsTheDisplaySettings) {
    LoadOrderTables();
    const CWarOrderMng::Hooks saved = CWarOrderMng::GetHooks();
    UseFakeWorld();
    ResetWarOrderData();
    CWarOrderMng& mng = CWarOrderMng::Instance();
    mng.Reset();
    mng.Display() = WarOrderDisplay{};
    GetWarOrderData().resultState = 1;
    mng.AddOrder(1, 1, {kNone, kNone, kNone}, {-1, -1, -1}, 1);
    mng.SetOrderArea(2, -1);
    mng.Select(1);
    mng.Display().sortMode = 1;
    ASSERT_EQ(mng.Orders().size(), 1u);
    ASSERT_EQ(mng.CurrentMusic(), 1150);

    RegisterWarResultWindows();
    RunWindowLogoutResets(false);
    EXPECT_TRUE(mng.Orders().empty());
    EXPECT_TRUE(mng.Areas().empty());
    EXPECT_EQ(mng.Selected(), -1);
    EXPECT_EQ(mng.CurrentMusic(), CWarOrderMng::kDefaultMusic);
    EXPECT_EQ(mng.OrderMusicPriority(), 0);
    EXPECT_EQ(GetWarOrderData().resultState, 0) << "no war timer runs";
    EXPECT_EQ(mng.Display().sortMode, 1);

    mng.Reset();
    mng.Display() = WarOrderDisplay{};
    ResetWarOrderData();
    CWarOrderMng::GetHooks() = saved;
}

}  // namespace

namespace {

TEST_F(WarOrderStateTest, TheOrdersOpenTheFormShownLastWhichListsAndDetailsThem) {
    const std::string texts = tools::KnightWarSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    Send(realm::GameRecordWriter(7117).U32(600).Record());
    // The bridge (number 1) already held, the gate (number 3) open.
    Send(LayoutRecord<WarOrdersMsg>(ByteList{3, 1}, U32List{1, 2}, ByteList{kNone, 1}, ByteList{kNone, kNone},
                                    ByteList{kNone, kNone}, U32List{0xFFFFFFFFu, 0xFFFFFFFFu}, U32List{2, 0xFFFFFFFFu},
                                    U32List{0xFFFFFFFFu, 0xFFFFFFFFu}));
    ASSERT_TRUE(PollUntil([] { return CWarOrderMiniWnd::Instance().IsCreated(); })) << "the small form was shown last";
    CWarOrderMiniWnd& mini = CWarOrderMiniWnd::Instance();
    ASSERT_TRUE(PollUntil([] { return CWarOrderMng::Instance().Orders().size() == 2; }));
    mini.Draw();
    EXPECT_EQ(mini.RowText(0), u"01\u3000Guard the bridge");
    EXPECT_EQ(mini.RowResult(0), u"Success");
    EXPECT_EQ(mini.RowText(1), u"03\u3000Take the east gate");
    EXPECT_EQ(mini.TitleText(), u"Order ") << "nothing selected";

    // A double click on the second row.
    test_hand::Hand& hand = desktop_.Hand();
    hand.DoubleClick(test_hand::At(mini, vanta::Point{60, 30 + 14 + 5}));
    EXPECT_EQ(mini.TitleText(), u"Order 03");
    EXPECT_EQ(mini.LineLabel(0), u"1");
    EXPECT_EQ(mini.LineText(0), u"Reach the east gate");
    EXPECT_TRUE(mini.MarkerShown(0)) << "a target with minimap points while the war runs";
    EXPECT_FALSE(mini.MarkerShown(1));
    EXPECT_EQ(mini.LineValue(1), u"3 left") << "five guards, two down";
    EXPECT_EQ(mini.LineValue(2), u"10 min");
    EXPECT_EQ(CWarOrderMng::Instance().GetOrder(1).newFlag, 0);

    // The caption icon switches to the big form at the same place.
    hand.Click(test_hand::CaptionIcon(mini, CWarOrderWndBase::kSwitchIcon));
    ASSERT_TRUE(CWarOrderWnd::Instance().IsCreated());
    EXPECT_FALSE(mini.IsCreated());
    CWarOrderWnd& big = CWarOrderWnd::Instance();
    EXPECT_EQ(big.TitleText(), u"Order 03\u3000Take the east gate");
    EXPECT_EQ(big.LineLabel(0), u"Goal");
    EXPECT_EQ(big.LineLabel(1), u"") << "the same group as the line before";
    EXPECT_EQ(big.LineLabel(2), u"Fails if");
    EXPECT_TRUE(big.CommentOpen());
    EXPECT_EQ(big.CommentText(), u"Break through the east gate.\nThe guards fall back once five are down.");
    EXPECT_GE(big.RowCount(), 5);
    // The arrow keys: up selects the bridge above.
    big.Navigate(0);
    EXPECT_EQ(CWarOrderMng::Instance().Selected(), 2);
    EXPECT_EQ(big.TitleColour(), kWarOrderTableColour) << "the bridge has colour 0 of the table";
    // With the filter off the held bridge leaves the list.
    hand.Click(test_hand::ControlById(big, CWarOrderWndBase::kFilterId));
    CWarOrderMng::Instance().GetVisibleList(0);
    EXPECT_EQ(WarOrderVisibleOrders(0).size(), 1u);
    // The comment folds: the window shrinks by its height and keeps it.
    const int32_t open = big.Height();
    big.ShowComment(1);
    EXPECT_FALSE(big.CommentOpen());
    EXPECT_EQ(big.Height(), open - 64);
    CloseWarOrderWnd();
    EXPECT_EQ(GetWarGaugeState().lastWarOrder, WarGaugeState::kLarge);
    GetTextTable().Clear();
}

TEST(WarOrderWindowRules, CommentsAndTimes) {
    struct Comment {
        const char16_t* text;
        int32_t lines;
        const char16_t* shown;
    };
    for (const Comment& c : {Comment{u"a$Rb", 3, u"a\nb"}, Comment{u"a$Rb", 0, u""},
                             Comment{u"0123456789012345678901234567890123$Rx", 2, u"01234567890123456789012345678901\n23\nx"},
                             Comment{u"0123456789012345678901234567890123$Rx", 6, u"0123456789012345678901234567890123\nx"},
                             Comment{u"0123456789012345678901234567890123", 2, u"0123456789012345678901234567890123"}}) {
        EXPECT_EQ(FormatWarOrderComment(c.text, c.lines), c.shown) << c.lines;
    }
    ResetWarOrderData();
    GetWarOrderData().resultState = 1;
    WarOrderEntry e;
    e.timed = 2;
    e.startTick = 1000;
    e.newFlag = 0;
    struct Time {
        int32_t value;
        uint32_t nowMs;
        int32_t minutes;
        uint32_t row;
        uint32_t title;
    };
    for (const Time& t : {Time{240, 1000, 4, kWarOrderDefaultColour, kWarOrderDefaultColour},
                          Time{180, 1000, 3, kWarOrderLittleTimeColour, kWarOrderLittleTimeColour},
                          Time{240, 61000, 3, kWarOrderLittleTimeColour, kWarOrderLittleTimeColour},
                          Time{60, 61000, -1, kWarOrderLittleTimeColour, kWarOrderLittleTimeColour},
                          Time{-1, 1000, -1, kWarOrderLittleTimeColour, kWarOrderLittleTimeColour}}) {
        e.values[2] = t.value;
        EXPECT_EQ(WarOrderTimedMinutes(e, t.nowMs), t.minutes) << t.value << " " << t.nowMs;
        EXPECT_EQ(WarOrderRowColour(e, t.nowMs), t.row) << t.value;
        EXPECT_EQ(WarOrderTitleColour(e, t.nowMs), t.title) << t.value;
    }
    e.values[2] = 180;
    e.newFlag = 1;
    EXPECT_EQ(WarOrderRowColour(e, 1000), kWarOrderNewColour) << "a new order is yellow instead";
    e.states[2] = 1;
    EXPECT_EQ(WarOrderTimedMinutes(e, 1000), -1) << "a decided target";
    ResetWarOrderData();
}

// The wheel scrolls the list only with the pointer over the list's band; over
// the detail below it the list stays where it is.
TEST_F(WarOrderStateTest, TheWheelScrollsTheListOnlyOverTheList) {
    std::string info = tools::KnightWarSampleOrderInfo();
    for (int id = 3; id <= 16; ++id) {
        std::vector<std::string> cells(80, "0");
        cells[0] = std::to_string(id);
        cells[1] = "Order " + std::to_string(id);
        for (size_t k = 0; k < 3; ++k) {
            const size_t m = 17 + 14 * k;
            cells[m] = k == 0 ? "0" : "-1";
            cells[m + 1] = k == 0 ? "101" : "-1";
            cells[m + 2] = k == 0 ? "Reach" : "";
            for (size_t p = 3; p < 14; ++p) cells[m + p] = "-1";
        }
        cells[79] = "-1";
        std::string row;
        for (size_t i = 0; i < cells.size(); ++i) row += (i > 0 ? "," : "") + cells[i];
        info += row + "\r\n";
    }
    ASSERT_TRUE(CWarOrderInfoContainer::Instance().Load(info.data(), info.size()));
    CWarOrderMng& mng = CWarOrderMng::Instance();
    for (int32_t id = 3; id <= 16; ++id) mng.AddOrder(id, id, {kNone, kNone, kNone}, {-1, -1, -1}, 1);
    ASSERT_EQ(mng.Orders().size(), 14u);
    OpenWarOrderMiniWnd();
    CWarOrderMiniWnd& mini = CWarOrderMiniWnd::Instance();
    ASSERT_TRUE(mini.IsCreated());
    const vanta::Rect bar = test_hand::ControlById(mini, CWarOrderWndBase::kScrollId).rect;
    test_hand::Hand& hand = desktop_.Hand();
    // The wheel goes to the control holding the focus: the form holds it
    // here (the small form has no control of its own that takes it).
    mini.SetFocus();
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &mini);
    ASSERT_EQ(mini.ScrollPos(), 0);

    hand.Wheel(test_hand::At(mini, vanta::Point{60, bar.bottom + 30}), -1);
    EXPECT_EQ(mini.ScrollPos(), 0) << "over the detail";
    hand.Wheel(test_hand::At(mini, vanta::Point{60, (bar.top + bar.bottom) / 2}), -1);
    EXPECT_EQ(mini.ScrollPos(), 1) << "over the list";
    hand.Wheel(test_hand::At(mini, vanta::Point{60, (bar.top + bar.bottom) / 2}), 1);
    EXPECT_EQ(mini.ScrollPos(), 0);
    LoadOrderTables();
}

}  // namespace
