// The flying castle information window: the realm's castle messages fill it
// through their handlers (name, level, right, state, points, times, sections,
// held foundations), a later message refreshes the open window, the tabs
// show their own rows and the foundation list scrolls (the wheel, the bar);
// the rules of the base times and the gauge's fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "game/castle_state.h"
#include "tools/garden_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "ui/framework/window_actions.h"
#include "windows/castle/fcastle_info_wnd.h"
#include "windows/garden/tests/housing_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/social/friend_list_model.h"
#include "windows/social/friend_list_wnd.h"

namespace {

using game_peer_test::PollUntil;

// Feeds castle records through the connection and reads the result back from the controls of the
// information window. A test usually calls ReceiveCastle first, opens the window by the friend
// list's button, the window action or the toggle function, and then sends further records to see
// the open window follow them. The castle information and the foundation table are shared by the
// process, so SetUp resets the one and fills the other, and TearDown resets the information again.
// The last test needs neither window nor records, as it checks plain functions by tables.
class FCastleInfoTest : public HousingWindowFixture {
protected:
    void SetUp() override {
        HousingWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check the
        // setup would go on with a fixture that is half built.
        if (HasFatalFailure()) return;
        ResetFCastleInfo();
        RegisterFCastleInfoWindow();
        // Twenty foundations: ids 0..19 by their rows.
        std::string rows;
        // For i = 12 the row reads 12,300000012,Keep 12. The name carries the id, so a name seen
        // in the list tells which foundation stands in that row.
        for (int32_t i = 0; i < 20; ++i) rows += std::to_string(i) + ",3000000" + std::to_string(i) + ",Keep " + std::to_string(i) + "\r\n";
        ASSERT_TRUE(CFCastleFoundationContainer::Instance().Load(rows.data(), rows.size()));
        ASSERT_EQ(CFCastleFoundationContainer::Instance().Count(), 20);
    }
    void TearDown() override {
        CloseFCastleInfoWnd();
        ResetFCastleInfo();
        KillRootTask();
        HousingWindowFixture::TearDown();
    }
    void ReceiveCastle() {
        for (const std::vector<uint8_t>& r : realm::CastleInformationRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        // The value is the mask of held foundations. 0xA is binary 1010, so bits 1 and 3 are set,
        // which the foundation tab relies on.
        ASSERT_TRUE(PollUntil([] { return GetFCastleInfo().value == 0xA; }));
    }
    // A control without text may return null, and building a string from null is undefined, so
    // null becomes an empty string.
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    // The player presses a tab of the window.
    void SelectTab(int32_t tab) {
        CFCastleInfoWnd& w = CFCastleInfoWnd::Instance();
        // The click also leaves the keyboard focus on the tab control, which the wheel test needs
        // as its starting point.
        hand_->Click(test_hand::TabOf(w.Tabs(), tab));
        EXPECT_EQ(w.CurrentTab(), tab);
    }
};

// The friend list's ring tab offers the castle's information once the
// castle is landed for repairs (a received 4 is state 3); its button opens
// the window and closes it again.
TEST_F(FCastleInfoTest, TheFriendListsCastleButtonOpensTheWindowOnceTheCastleAllowsIt) {
    ReceiveCastle();  // flying: state 2
    OpenFriendWnd(friend_wnd::kRing);
    CFriendlistWnd* friends = GetFriendWnd();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(friends->castleInfoButton.IsVisible());
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8216).U8(1).Record()));
    ASSERT_TRUE(PollUntil([] { return GetFCastleInfo().state == 1; }));
    EXPECT_FALSE(friends->castleInfoButton.IsEnabled()) << "state 1";
    // The click on the disabled button shows that it really does nothing, beyond the flag checked
    // above.
    hand_->Click(friends->castleInfoButton);
    EXPECT_FALSE(IsFCastleInfoWndOpen());
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8216).U8(4).Record()));
    // Polling the button instead of the state proves that the open friend list is refreshed by the
    // message.
    ASSERT_TRUE(PollUntil([friends] { return friends->castleInfoButton.IsEnabled(); })) << "4 is kept as 3";
    hand_->Click(friends->castleInfoButton);
    ASSERT_TRUE(IsFCastleInfoWndOpen());
    EXPECT_EQ(Text(CFCastleInfoWnd::Instance().Message(1)), u"Landed for repairs");
    // The window goes to the top left corner before the next click, since a window lying over the
    // friend list's button would take the press.
    CFCastleInfoWnd::Instance().SetWindowPos(0, 0, 0, 0, 0, 0x0001 /* keep the size */);
    hand_->Click(friends->castleInfoButton);
    EXPECT_FALSE(IsFCastleInfoWndOpen()) << "the button again closes it";
    CloseFriendWnd();
}

TEST_F(FCastleInfoTest, TheRealmsCastleFillsTheWindowAndLaterMessagesRefreshIt) {
    ReceiveCastle();
    ASSERT_TRUE(RunWindowAction("ToggleFCastleInfoWnd")) << "the friend list's castle command";
    CFCastleInfoWnd& w = CFCastleInfoWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(Text(w.CastleName()), u"Skyhold");
    EXPECT_EQ(Text(w.CastleLevel()), u"4");
    EXPECT_EQ(Text(w.Message(0)), u"The ring keeps the castle");
    EXPECT_EQ(Text(w.Message(1)), u"Flying");
    EXPECT_EQ(Text(w.BasePoint(0)), u"1200 P");
    EXPECT_EQ(w.BasePoint(0).textColour, CFCastleInfoWnd::kTextColour);
    EXPECT_EQ(Text(w.BasePoint(1)), u"-40 P") << "a negative point keeps its sign";
    EXPECT_EQ(w.BasePoint(1).textColour, CFCastleInfoWnd::kNegativeColour);
    EXPECT_FALSE(Text(w.BaseTime(0)).empty());
    EXPECT_EQ(Text(w.BaseTime(1)), u"---") << "state 2 shows times 0 and 2";
    EXPECT_NE(Text(w.BaseTime(2)), u"---");
    EXPECT_TRUE(w.BasePoint(0).IsVisible());
    EXPECT_FALSE(w.ExpansionPoints().IsVisible()) << "tab 0 shows the base only";
    EXPECT_FALSE(w.FoundationName(0).IsVisible());
    EXPECT_FALSE(w.Bar().IsVisible());

    // A state change of 4 is shown as state 3; the open window follows it.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8216).U8(4).Record()));
    // The wait reads the window's text, not the stored state, so it passes only when the open
    // window was refreshed without being reopened.
    ASSERT_TRUE(PollUntil([&w] { return Text(w.Message(1)) == u"Landed for repairs"; }));
    EXPECT_EQ(Text(w.BaseTime(2)), u"---") << "state 3 shows time 0 only";

    SelectTab(1);
    EXPECT_EQ(w.CurrentTab(), 1);
    EXPECT_EQ(Text(w.ExpansionPoints()), u"350 P");
    EXPECT_EQ(Text(w.SectionLevel(3)), u"5");
    EXPECT_TRUE(w.SectionLevel(0).IsVisible());
    EXPECT_FALSE(w.BasePoint(0).IsVisible());

    // The castle command again closes it.
    ASSERT_TRUE(RunWindowAction("ToggleFCastleInfoWnd"));
    EXPECT_FALSE(IsFCastleInfoWndOpen());
}

TEST_F(FCastleInfoTest, TheFoundationTabListsHeldFoundationsAndScrolls) {
    ReceiveCastle();
    ToggleFCastleInfoWnd();
    CFCastleInfoWnd& w = CFCastleInfoWnd::Instance();
    SelectTab(2);
    EXPECT_TRUE(w.Bar().IsVisible());
    // The maximum is the number of foundations, not the last position the bar can reach, which is
    // 12.
    EXPECT_EQ(w.Bar().max, 20);
    // Row r shows the id position + 1 + r. At position 0 the first row is therefore id 1, and Keep
    // 0 does not appear.
    EXPECT_EQ(Text(w.FoundationName(0)), u"Keep 1");
    EXPECT_EQ(Text(w.FoundationHave(0)), u"Held") << "mask 0xA holds foundations 1 and 3";
    EXPECT_EQ(w.FoundationIcon(0).imageId, 2634);
    // Row 1 is foundation 2, whose bit is clear in binary 1010; row 2 is foundation 3, whose bit
    // is set.
    EXPECT_EQ(Text(w.FoundationHave(1)), u"Not held");
    EXPECT_EQ(w.FoundationName(1).textColour, CFCastleInfoWnd::kNotHeldColour);
    EXPECT_EQ(w.FoundationIcon(1).imageId, 2635);
    EXPECT_EQ(Text(w.FoundationHave(2)), u"Held");
    // The wheel over the list scrolls it, though the tab control pressed
    // last holds the focus.
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.Tabs());
    // A negative step scrolls down and a positive one up: 0 becomes 3, then 2, and the first row
    // follows with Keep 4 and Keep 3.
    hand_->Wheel(w.FoundationName(0), -3);
    EXPECT_EQ(w.Bar().position, 3);
    EXPECT_EQ(Text(w.FoundationName(0)), u"Keep 4");
    hand_->Wheel(w.FoundationName(0), 1);
    EXPECT_EQ(w.Bar().position, 2);
    EXPECT_EQ(Text(w.FoundationName(0)), u"Keep 3");
    struct Case {
        int32_t position;
        const char16_t* first;
        const char16_t* last;  // null: the last row is hidden
    };
    // The bar's down arrow moves the list a row a press.
    const test_hand::At down(w.Bar(), w.Bar().downArrow);
    // The positions must rise from case to case, because the loop only presses the down arrow.
    // With eight rows, position 10 ends at 10 + 1 + 7 = 18, while position 12 would need id 20 in
    // its last row.
    for (const Case& c : {Case{10, u"Keep 11", u"Keep 18"}, Case{12, u"Keep 13", nullptr}}) {
        while (w.Bar().position < c.position) {
            const int32_t before = w.Bar().position;
            hand_->Click(down);
            // This also ends the loop: an arrow that no longer moved the bar would otherwise keep
            // it running forever.
            ASSERT_GT(w.Bar().position, before) << "the down arrow moves the bar";
        }
        ASSERT_EQ(w.Bar().position, c.position);
        EXPECT_EQ(Text(w.FoundationName(0)), c.first) << c.position;
        if (c.last != nullptr) {
            EXPECT_EQ(Text(w.FoundationName(7)), c.last) << c.position;
        } else {
            EXPECT_FALSE(w.FoundationName(7).IsVisible()) << "id 20 is past the table";
            EXPECT_EQ(Text(w.FoundationName(6)), u"Keep 19");
        }
    }
    // Position 12 is 20 foundations less the 8 rows, so three more presses must change nothing.
    for (int i = 0; i < 3; ++i) hand_->Click(down);
    EXPECT_EQ(w.Bar().position, 12) << "the scroll position stops at the last page";
    SelectTab(0);
    EXPECT_FALSE(w.Bar().IsVisible());
    EXPECT_FALSE(w.FoundationName(0).IsVisible());
}

TEST_F(FCastleInfoTest, BaseTimesFollowTheStateAndGaugesFillByPerMille) {
    struct TimeCase {
        int32_t state, time;
        bool shown;
    };
    // Time 0 is shown in states 1 to 3 of the table, time 1 only in state 1 and time 2 only in
    // state 2.
    for (const TimeCase& c : {TimeCase{1, 0, true}, TimeCase{1, 1, true}, TimeCase{1, 2, false}, TimeCase{2, 1, false},
                              TimeCase{2, 2, true}, TimeCase{3, 0, true}, TimeCase{3, 1, false}, TimeCase{0, 2, false}}) {
        EXPECT_EQ(FCastleBaseTimeShown(c.state, c.time), c.shown) << c.state << "/" << c.time;
    }
    // Time 1 is hidden in state 2, so the dashes win although a valid time is passed.
    EXPECT_EQ(FCastleBaseTimeText(2, 1, 1767261600), u"---");
    const std::u16string shown = FCastleBaseTimeText(2, 0, 1767261600);
    EXPECT_EQ(shown.size(), 16u) << "year-month-day hour:minute";
    // Read as Unix seconds, the value lies within hours of a turn of the year. The time zone may
    // put it on either side, so only the digits common to both years are compared.
    EXPECT_EQ(shown.substr(0, 3), u"202");
    struct GaugeCase {
        int32_t value, width, fill;
    };
    // The fill is value * width / 1000, rounded down: 456 * 110 / 1000 = 50.16 gives 50, and 999
    // gives 109, so the gauge is full only at 1000.
    for (const GaugeCase& c : {GaugeCase{456, 1000, 456}, GaugeCase{456, 110, 50}, GaugeCase{0, 110, 0},
                               GaugeCase{1000, 110, 110}, GaugeCase{999, 110, 109}}) {
        EXPECT_EQ(FCastleGaugeFill(c.value, c.width), c.fill) << c.value << " of " << c.width;
    }
}

}  // namespace
