// Choosing and entering a story field on its real road: the realm's offer
// (7350, 7351, 7352 through the receive table) opens the story field window
// on the kind's lowest category; the category menu, the field list, the
// change question that empties the formation on the server (9150 per filled
// slot), OK (7353), the realm's visitor list (7354) and its OK (7356), each
// record read back by the game peer field by field. Beside it, the detail
// lines' placement rules and the visitor list's rows and tooltips.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"

#include "field/field_map.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/story_field_session.h"
#include "tools/sample_tables.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/text_color_table.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_select.h"
#include "windows/war/story_field_wnd.h"
#include "windows/war/story_visitor_wnd.h"
#include "windows/war/tests/story_session_fixture.h"
#include "windows/war/tests/war_window_fixture.h"
#include "ui/toolkit/tex_font.h"

namespace {

// Drives the story field windows by simulated clicks while a game peer and a StoryFieldSession
// stand in for the server. Offers go straight into the receive table through Deliver, so their
// effect shows on the next line; the client's requests travel over the connection and are taken
// with AwaitAnswer, or with Heard when the session is to answer them too. The windows, the entry
// state and the party are shared singletons, which is why the fixture resets them around each
// test. The connection must be open before a click that should send, because the windows act
// differently when nothing goes out.
constexpr const char* kSelectTexts = "FONT_3POINT_LEADER,\"...\"\n";

class StoryFieldSelectRoadTest : public StorySessionRoadTest {
protected:
    StoryFieldSelectRoadTest() : StorySessionRoadTest(kSelectTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        desktop_.Open(kSelectTexts);
        ResetStoryFieldState();
        // A formation left here by another test would make the window's first category send 9150
        // records ahead of those the test waits for.
        StoryFieldEntryState::Get().Reset();
        CPartyMng::GetInstance().Clear();
        CFieldMap::Instance().Unload();  // no map left by an earlier test: the party's map 0 is the current one
        LoadStorySampleTables();
        connection_.Open();
    }
    void TearDown() override {
        // The connection goes first, so nothing the closing windows try to send reaches the peer.
        // The windows then close while the desktop and their state still stand.
        connection_.Close();
        CloseStoryVisitorListWnd();
        CloseStoryFieldWnd();
        desktop_.Close();
        ResetStoryFieldState();
        StoryFieldEntryState::Get().Reset();
        CPartyMng::GetInstance().Clear();
        Fixture::TearDown();
    }
};

TEST_F(StoryFieldSelectRoadTest, TheOfferTheChoiceAndTheEntry) {
    Deliver(realm::StoryFieldSession::SelectionRecords());
    ASSERT_TRUE(GetStoryFieldState().storyField.IsOpen()) << "7352 opens the window";
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    const StoryFieldEntryState& entry = StoryFieldEntryState::Get();
    EXPECT_EQ(entry.kind, 2);
    // -1 stands for not given: this offer names neither a category nor a single field, which
    // leaves the choice to the window.
    EXPECT_EQ(entry.category, -1);
    EXPECT_EQ(entry.pendingFieldId, -1);
    EXPECT_EQ(w.CurrentCategory(), 1) << "no category given: the kind's lowest";
    EXPECT_EQ(w.CategoryText(), u"Red camp");
    ASSERT_EQ(w.list.GetCount(), 2);
    EXPECT_EQ(std::u16string(w.list.GetItemText(0)), u"The old mill");
    ASSERT_NE(w.CurrentField(), nullptr);
    EXPECT_EQ(w.CurrentField()->id, 1);
    EXPECT_TRUE(w.okButton.IsEnabled()) << "field 1 is open";
    // Field 1: transfer 1, dates 2 and 3, net cafe, 5 points: line 4 stays empty.
    EXPECT_EQ(w.StaticText(3), u"After the first rebirth");
    EXPECT_EQ(w.StaticText(4), u"");
    EXPECT_EQ(w.StaticText(5), u"Open on days 2 to 3");
    EXPECT_EQ(w.StaticColour(5), kStoryFieldWarnColour);
    EXPECT_EQ(w.StaticText(6), u"Net cafes only");
    EXPECT_EQ(w.StaticText(8), u"Costs 5 points");

    // A press on the category label opens the menu of both categories (none
    // was given); the old mill's.
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(w.CategoryLabel());
    ASSERT_TRUE(w.MenuOpen());
    // A second press on the label closes the open menu; a third opens it again.
    hand.Click(w.CategoryLabel());
    EXPECT_FALSE(w.MenuOpen()) << "the press on the label closes its menu";
    // The window's own flag and the framework's current popup are separate state, and the press
    // must clear both without opening the menu again.
    EXPECT_EQ(GetCurrentPopupMenu(), nullptr);
    hand.Click(w.CategoryLabel());
    ASSERT_TRUE(w.MenuOpen());
    ASSERT_EQ(w.MenuItems().size(), 3u) << "two and the end";
    EXPECT_EQ(std::u16string(w.MenuItems()[1].text), u"The old mill");
    // The command carries the category and not the row: 74 + 1 = 75, where the row index would
    // have given 2.
    EXPECT_EQ(w.MenuItems()[1].command, 75) << "category + 1";
    ASSERT_NE(GetCurrentPopupMenu(), nullptr);
    for (int32_t row = 0; row < 2; ++row) {
        // A menu item stores an index into the text colour table, so the colour has to be looked
        // up before it can be compared.
        EXPECT_EQ(GetTextColor(GetCurrentPopupMenu()->items[row].colourIndex), 0xFF86411Fu) << "the menus' brown, row " << row;
    }
    hand.Click(PopupMenuRow(1));
    EXPECT_FALSE(w.MenuOpen());
    EXPECT_EQ(w.CategoryText(), u"The old mill");
    ASSERT_EQ(w.list.GetCount(), 3);
    // Changing the category also selects its first field, so the current field moves from 1 to
    // 7401 without a press on the list.
    EXPECT_EQ(w.CurrentField()->id, 7401);
    EXPECT_EQ(w.StaticText(0), u"Old mill");
    EXPECT_EQ(w.StaticText(1), u"20 min");
    EXPECT_EQ(w.StaticText(8), u"Free to enter");
    // The first 27 characters are the sentence of 26 and its line break; the rest of the story is
    // left unchecked.
    EXPECT_EQ(w.StoryText().substr(0, 27), u"Bandits took the old mill.\n");

    // A closed field can be viewed but not chosen.
    hand.Click(test_hand::ListRow(w.list, 1));
    EXPECT_EQ(w.CurrentField()->id, 7402);
    EXPECT_FALSE(w.okButton.IsEnabled());
    EXPECT_FALSE(w.unitButton.IsEnabled());

    // With a formation set, a change asks first; Cancel goes back, OK empties
    // the filled slots on the server in slot order.
    StoryFieldEntryState::Get().formation[2] = 501;
    // A slot index is unit * 3 + member: 2 is unit 0, member 2, and 7 is unit 2, member 1. Two
    // slots in different units show that the records split the index correctly.
    StoryFieldEntryState::Get().formation[7] = 502;
    hand.Click(test_hand::ListRow(w.list, 0));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the change asks";
    hand.Click(test_hand::NewestMsgBoxButton(false));
    // The list's selection and the current field must agree again after Cancel, or the window
    // would mark one field and show another.
    EXPECT_EQ(w.list.GetCurSel(), 1) << "Cancel restores the row";
    EXPECT_EQ(w.CurrentField()->id, 7402);
    hand.Click(test_hand::ListRow(w.list, 0));
    hand.Click(test_hand::NewestMsgBoxButton(true));
    // Each AwaitAnswer takes the next record of the id, so the two calls check the slot order as
    // well as the contents.
    const std::vector<uint8_t>* first = connection_.AwaitAnswer(9150);
    ASSERT_NE(first, nullptr);
    // Two bytes of id, high byte first (0x23BE = 9150), then the unit, the member and a 32-bit
    // serial, where 0 empties the slot. The old serials 501 and 502 are not sent.
    EXPECT_EQ(*first, (std::vector<uint8_t>{0x23, 0xBE, 0, 2, 0, 0, 0, 0})) << "unit 0, member 2, empty";
    const std::vector<uint8_t>* second = connection_.AwaitAnswer(9150);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, (std::vector<uint8_t>{0x23, 0xBE, 2, 1, 0, 0, 0, 0})) << "unit 2, member 1, empty";
    // No answer to the 9150 records is delivered in this test, so the entry's formation is emptied
    // on the client without waiting for one.
    EXPECT_FALSE(StoryFieldEntryState::Get().HasFormation());
    EXPECT_EQ(w.CurrentField()->id, 7401);

    // OK asks the server; the realm answers with the visitor list.
    hand.Click(w.okButton);
    EXPECT_FALSE(w.IsEnabled()) << "waiting for the server";
    EXPECT_EQ(StoryFieldEntryState::Get().chosenFieldId, 7401);
    // Heard also delivers the session's answer, so the visitor list is already open when it
    // returns.
    const std::vector<uint8_t>* chosen = Heard(7353);
    ASSERT_NE(chosen, nullptr);
    // The id 0x1CB9 is 7353; the field follows in 32 bits, high byte first, and 0x1CE9 is 7401.
    EXPECT_EQ(*chosen, (std::vector<uint8_t>{0x1C, 0xB9, 0, 0, 0x1C, 0xE9}));
    ASSERT_TRUE(IsStoryVisitorListWndOpen());
    CStoryVisitorListWnd& visitors = CStoryVisitorListWnd::Instance();
    EXPECT_EQ(visitors.FieldId(), 7401);
    // This is what lets OK enter without a question; with a flagged member it opens a box first,
    // as the party test below shows.
    EXPECT_TRUE(visitors.AllClear());

    // Its OK enters at once: the field and the nine formation serials.
    hand.Click(test_hand::ControlById(visitors, CStoryVisitorListWnd::kOkId));
    const std::vector<uint8_t>* entered = connection_.AwaitAnswer(7356);
    ASSERT_NE(entered, nullptr);
    std::vector<uint8_t> expected{0x1C, 0xBC, 0, 0, 0x1C, 0xE9, 9};
    // Nine serials of 4 bytes make 36, all zero because the formation was emptied above. With 2
    // bytes of id, 4 of field and the count, the record is 43 bytes long.
    expected.resize(expected.size() + 36, 0);
    EXPECT_EQ(*entered, expected);
    // The answer is only looked at and not delivered, so the windows found closed below were
    // closed by sending the entry, not by the server's reply.
    const realm::StoryFieldSession::Records onto = session_.Answer(*entered);
    ASSERT_EQ(onto.size(), 2u);
    EXPECT_EQ((onto[0][0] << 8) | onto[0][1], 7357) << "the field comes ahead of its map";
    EXPECT_EQ((onto[1][0] << 8) | onto[1][1], 4605) << "the realm moves the character onto the story field map";
    EXPECT_TRUE(session_.Entered());
    EXPECT_FALSE(IsStoryVisitorListWndOpen());
    EXPECT_FALSE(IsStoryFieldWndOpen()) << "the entry closes both windows";
    EXPECT_TRUE(StoryFieldEntryState::Get().openFields.empty()) << "emptied on every close";
}

// Both OK buttons are pressed once with the connection closed. A window that disabled itself
// without a record going out would wait for good, as no answer could ever enable it.
TEST_F(StoryFieldSelectRoadTest, AChoiceOrEntryThatCannotGoOutLeavesTheWindowsUsable) {
    Deliver(realm::StoryFieldSession::SelectionRecords());
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    ASSERT_TRUE(w.okButton.IsEnabled());
    test_hand::Hand& hand = desktop_.Hand();
    connection_.Close();  // the game server is gone: nothing goes out
    hand.Click(w.okButton);
    EXPECT_TRUE(w.IsEnabled()) << "no answer can come: the window does not wait for one";
    // 0 means no chosen field; the choice is kept only once its record has gone out.
    EXPECT_EQ(StoryFieldEntryState::Get().chosenFieldId, 0) << "nothing was chosen";

    connection_.Open();
    // The same press on the same window now succeeds, so the failed try left nothing behind that
    // blocks a second one.
    hand.Click(w.okButton);
    ASSERT_NE(Heard(7353), nullptr);
    ASSERT_TRUE(IsStoryVisitorListWndOpen());
    connection_.Close();
    hand.Click(test_hand::ControlById(CStoryVisitorListWnd::Instance(), CStoryVisitorListWnd::kOkId));
    EXPECT_TRUE(IsStoryVisitorListWndOpen()) << "the entry did not go out: both windows stay";
    EXPECT_TRUE(IsStoryFieldWndOpen());
    // Opened again so that TearDown finds the connection as SetUp left it.
    connection_.Open();
}

TEST_F(StoryFieldSelectRoadTest, ARefusedChoiceGivesTheWindowBack) {
    Deliver(realm::StoryFieldSession::SelectionRecords());
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(w.okButton);
    // AwaitAnswer and not Heard: the session would accept the choice, and this test delivers a
    // refusal in its place.
    ASSERT_NE(connection_.AwaitAnswer(7353), nullptr);
    ASSERT_FALSE(w.IsEnabled()) << "waiting for the server";
    // The server refuses field 7401 (7355, help flags 0 and 1).
    Deliver({{0x1C, 0xBB, 0, 0, 0x1C, 0xE9, 0, 1}});
    EXPECT_FALSE(IsStoryVisitorListWndOpen());
    EXPECT_TRUE(w.IsEnabled()) << "the refusal gives the window back";
    // Being enabled is not enough; the close icon, its question and the leaving record must work
    // again too.
    hand.Click(test_hand::CaptionIcon(w, CStoryFieldWnd::kCloseIcon));
    hand.Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_NE(connection_.AwaitAnswer(7356), nullptr) << "the player can leave";
    EXPECT_FALSE(w.IsCreated());
}

TEST_F(StoryFieldSelectRoadTest, LeavingAsksAndSendsNoField) {
    Deliver(realm::StoryFieldSession::SelectionRecords());
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(test_hand::CaptionIcon(w, CStoryFieldWnd::kCloseIcon));
    EXPECT_TRUE(w.IsCreated()) << "the question comes first";
    hand.Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* left = connection_.AwaitAnswer(7356);
    ASSERT_NE(left, nullptr);
    // Leaving uses the entry's own record with field -1 (four 0xFF bytes) and a count of 0, so no
    // serials follow and it is 7 bytes long.
    EXPECT_EQ(*left, (std::vector<uint8_t>{0x1C, 0xBC, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    EXPECT_FALSE(w.IsCreated());
}

TEST_F(StoryFieldSelectRoadTest, AGivenFieldIsOfferedAlone) {
    // 7352 with field 7403: its category, the list holds it alone; the room
    // window being open keeps the window shut.
    EXPECT_EQ(Parse(realm::GameRecordWriter(7352).U8(2).U16(0xFFFF).U32(7403).U8(0).Record()), 0);
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    // The record gives 0xFFFF for the category, so 74 comes from the field's own data.
    EXPECT_EQ(w.CurrentCategory(), 74);
    ASSERT_EQ(w.list.GetCount(), 1);
    EXPECT_EQ(w.CurrentField()->id, 7403);
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(w.CategoryLabel());
    // One category and the end entry; the offer without a field gave three items.
    EXPECT_EQ(w.MenuItems().size(), 2u) << "only the current category";
    hand.RightClick(PopupMenuRow(0));  // a right press on the menu cancels it
    EXPECT_FALSE(w.MenuOpen());
    // A second offer reaches the window while it is open. Only the entry state is checked for the
    // new field.
    EXPECT_EQ(Parse(realm::GameRecordWriter(7352).U8(2).U16(74).U32(77).U8(0).Record()), 0);
    EXPECT_EQ(StoryFieldEntryState::Get().pendingFieldId, 77) << "kept; the open window is only activated";
}

// A close-all (logout, reset) and the field close take the field choice and
// its visitor list down with the other windows.
TEST_F(StoryFieldSelectRoadTest, TheShellsClosesTakeTheChoiceAndItsVisitorListDown) {
    // The shell's closes are expected to reach these windows through this registration, so it
    // comes before the first close.
    RegisterStoryFieldWindows();
    // The second round also shows that the windows open again after a close-all.
    for (const bool all : {true, false}) {
        Deliver(realm::StoryFieldSession::SelectionRecords());
        ASSERT_TRUE(IsStoryFieldWndOpen());
        // Opened directly, without a choice and its answer, as only the closing matters here.
        OpenStoryVisitorListWnd();
        ASSERT_TRUE(IsStoryVisitorListWndOpen());
        if (all) {
            CloseAllWindows(0);
        } else {
            CloseFieldWindows();
        }
        EXPECT_FALSE(IsStoryVisitorListWndOpen()) << (all ? "close-all" : "field close");
        EXPECT_FALSE(IsStoryFieldWndOpen()) << (all ? "close-all" : "field close");
    }
}

TEST(StoryFieldDetailLines, ConditionsNeverPutTheDateOrNetCafeOnLineFour) {
    struct Case {
        // A level of 0 and a transfer or date of -1 mean no such condition. Transfer 0 is a real
        // condition with its own text.
        int32_t levelMin, levelMax, transfer, date, netCafe;
        std::array<const char16_t*, 5> lines;  // lines 3..7
    };
    const Case cases[] = {
        {10, 0, -1, 3, 0, {u"min 10", u"", u"date 3", u"", u""}},
        {0, 0, -1, 3, 1, {u"date 3", u"", u"cafe", u"", u""}},
        {10, 20, 0, 3, 1, {u"min 10", u"max 20", u"trans 0", u"date 3", u"cafe"}},
        {0, 0, 1, -1, 1, {u"trans 1", u"", u"cafe", u"", u""}},
        {0, 0, -1, -1, 0, {u"", u"", u"", u"", u""}},
    };
    const std::string texts =
        "GAME_STORYFIELDWND_STC_LV_MIN,\"min %d\"\nGAME_STORYFIELDWND_STC_LV_MAX,\"max %d\"\n"
        "GAME_STORYFIELDWND_STC_TRANS0,\"trans 0\"\nGAME_STORYFIELDWND_STC_TRANS1,\"trans 1\"\n"
        "GAME_STORYFIELDWND_STC_DATE,\"date %d\"\nGAME_STORYFIELDWND_STC_NETCAFE,\"cafe\"\n"
        "GAME_STORYFIELDWND_STC_NOUSE,\"free\"\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    for (const Case& c : cases) {
        StoryCaptureRecord field;
        field.value10 = c.levelMin;
        field.value11 = c.levelMax;
        field.values12[0] = c.transfer;
        // values12[2] keeps its default, and the date then comes out with a single day, as in date
        // 3.
        field.values12[1] = c.date;
        field.values12[3] = c.netCafe;
        const std::array<StoryFieldLine, 10> lines = StoryFieldDetailLines(field);
        for (size_t n = 0; n < 5; ++n) EXPECT_EQ(lines[3 + n].text, c.lines[n]) << c.levelMin << " " << c.transfer << " line " << 3 + n;
        EXPECT_EQ(lines[8].text, u"free") << "no points, no item";
    }
    // The text table is shared by the whole program, so these short texts must not reach later
    // tests.
    GetTextTable().Clear();
}

// Adds nothing to the fixture; it gives the visitor list's test a suite name of its own.
class StoryVisitorListTest : public StoryFieldSelectRoadTest {};

TEST_F(StoryVisitorListTest, PartyRowsTooltipsAndRefresh) {
    const std::string texts =
        "GAME_STORYFIELDVISITOR_ERR_HELP1,\"today\"\nGAME_STORYFIELDVISITOR_ERR_HELP2,\"condition\"\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    CPartyMng& party = CPartyMng::GetInstance();
    party.SetMember(0, 21, u"Ann");
    party.SetMember(1, 23, u"Cid");
    for (const int32_t id : {21, 23}) {
        party.SetMemberOnline(id, 1);
        // Map 0 is the player's current map here only because SetUp unloaded the field map.
        party.SetMemberLocation(id, 0, 1, 1);
    }
    OpenStoryVisitorListWnd();
    CStoryVisitorListWnd& w = CStoryVisitorListWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    const int32_t ids[3] = {21, 22, 23};
    const int16_t flags[3] = {0, 4, 6};
    // The flags go with the ids and not with the rows. 22 is dropped, so row 1 is Cid with the
    // third flag, 6; pairing by row would give him 4. As 6 is 2 + 4, two bits, his tooltip has two
    // lines.
    w.SetVisitors(999, ids, flags, 3);
    ASSERT_EQ(w.Rows(), 2) << "22 is not in the party";
    EXPECT_EQ(w.RowText(1), u"Cid");
    EXPECT_EQ(w.RowColour(0), CStoryVisitorListWnd::kClearColour);
    EXPECT_EQ(w.RowColour(1), CStoryVisitorListWnd::kFlaggedColour);
    EXPECT_FALSE(w.AllClear());
    EXPECT_EQ(w.RowTip(0), u"");
    EXPECT_EQ(w.RowTip(1), u"today\ncondition") << "field 999 has no record: the third help";
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(test_hand::ControlById(w, CStoryVisitorListWnd::kOkId));
    EXPECT_TRUE(w.IsCreated()) << "a flagged member: OK asks first";
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    hand.Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_TRUE(w.IsCreated());
    party.SetMemberOnline(23, 0);
    // Refresh reads the party again. Cid was the only flagged row, so without him one row is left
    // and the list is clear.
    w.Refresh();
    ASSERT_EQ(w.Rows(), 1) << "off line: gone at the refresh";
    EXPECT_TRUE(w.AllClear());
    hand.Click(test_hand::ControlById(w, CStoryVisitorListWnd::kCancelId));
    EXPECT_FALSE(w.IsCreated());
    GetTextTable().Clear();
}

}  // namespace
