// The furniture list: the realm's furniture records fill it through the
// character manager (placed pieces first, hidden ones after them, darkened),
// the count and "none" texts, the scroll position when pieces go, the icon
// window by map kind and the right click on an empty row.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "tools/garden_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/player_records.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/garden/tests/housing_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::PollUntil;

// Each test starts with the own player in the world and both list windows registered. Pieces come
// in as records sent by the realm's peer, so a test polls for the effect of a send before it
// checks anything.
class FurnitureListTest : public HousingWindowFixture {
protected:
    void SetUp() override {
        HousingWindowFixture::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // setup would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // Places are kept apart from the windows: a move made while the list is closed counts at
        // its next opening. Resetting them keeps one test's move out of the next.
        ResetFurnitureListPlaces();
        RegisterFurnitureListWindows();
        realm::EnteringCharacter own;
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(PollUntil([] { return OwnPlayerExists(); }));
    }
    // The windows are shared instances, so one left open would carry over into the next test; they
    // close before the root task and the base fixture go.
    void TearDown() override {
        CloseFurnitureListWnd();
        CloseFurnitureListIconWnd();
        ReleaseMyPlayer();
        KillRootTask();
        HousingWindowFixture::TearDown();
    }
    // A chair placed in the house (7171), as the realm sends it.
    void Place(uint32_t objectId, const std::string& name) {
        realm::GardenFurniture f;
        f.objectId = objectId;
        f.itemId = 5003;
        f.x = 100;
        f.z = 200;
        f.name = name;
        ASSERT_TRUE(connection_.Peer().Send(realm::HouseFurnitureSetRecord(f)));
        ASSERT_TRUE(PollUntil([objectId] { return CCharaMngForCli::Get()->FindFurniture(static_cast<int32_t>(objectId)); }));
    }
    // Gives null both for an unknown id and for an object that is not a CFurniture, so callers
    // need an id they have placed.
    static CFurniture* Piece(int32_t id) { return dynamic_cast<CFurniture*>(CCharaMngForCli::Get()->FindFurniture(id)); }
    // A control without a text returns null, which must not reach the string's constructor; it
    // reads as empty here.
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
};

TEST_F(FurnitureListTest, TheRealmsFurnitureFillsTheRowsPlacedFirstAndHiddenDarkened) {
    OpenFurnitureListWnd();
    CFurnitureListWnd& w = CFurnitureListWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_TRUE(w.NoneText().IsVisible()) << "no furniture yet";
    EXPECT_EQ(Text(w.CountText()), u"0 pieces");
    EXPECT_EQ(w.Bar().max, 0);

    // The arrival order 60003, 60001, 60002 differs from the id order, so the rows expected below
    // (60002 before 60003) cannot come from arrival, nor from the names.
    Place(60003, "Lamp");
    Place(60001, "Oak chair");
    Place(60002, "Side table");
    ASSERT_TRUE(PollUntil([&w] { return w.Entries().size() == 3; })) << "the manager's furniture hook rebuilds the list";
    EXPECT_FALSE(w.NoneText().IsVisible());
    EXPECT_EQ(Text(w.CountText()), u"3 pieces");
    // The chair goes away (taken up): it moves behind the placed pieces, darkened and grey.
    Piece(60001)->SetHidden(true);
    RefreshFurnitureListWnd();
    const std::vector<std::u16string> names = {Text(w.NameText(0)), Text(w.NameText(1)), Text(w.NameText(2))};
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Side table", u"Lamp", u"Oak chair"}));
    EXPECT_TRUE(w.NameText(0).IsVisible());
    EXPECT_EQ(w.Icon(2).shown, 0);
    EXPECT_EQ(w.NameText(2).textColour, CFurnitureListWnd::kHiddenColour);
    EXPECT_EQ(w.NameText(0).textColour, CFurnitureListWnd::kShownColour);
    // Names, owners and the count start at the left; only "none" is centred.
    for (vanta::CStatic* s : {&w.NameText(0), &w.OwnerText(0), &w.CountText()}) EXPECT_EQ(s->textFormat, 0u);
    EXPECT_EQ(w.NoneText().textFormat, vanta::kTextCentred);
    EXPECT_EQ(w.Icon(0).serial, 60002);
    EXPECT_FALSE(w.OwnerText(0).IsVisible()) << "no owner column outside castles and gardens";
    // Three entries fill rows 0 to 2, so row 3 is the first one without a piece.
    EXPECT_FALSE(w.Icon(3).IsVisible());

    // Removed furniture (7181) leaves the list.
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(7181, 60003)));
    ASSERT_TRUE(PollUntil([&w] { return w.Entries().size() == 2; }));
    // The hidden chair still counts: Side table and Oak chair make the two.
    EXPECT_EQ(Text(w.CountText()), u"2 pieces");
}

TEST_F(FurnitureListTest, RemovingPiecesPullsTheScrollPositionBack) {
    for (uint32_t id = 60001; id <= 60008; ++id) Place(id, "Stool " + std::to_string(id));
    OpenFurnitureListWnd();
    CFurnitureListWnd& w = CFurnitureListWnd::Instance();
    ASSERT_EQ(w.Entries().size(), 8u);
    // Position 2 makes row 0 show entry 2, which is 60001 + 2 = 60003, once Update has refilled
    // the rows.
    w.Bar().SetPos(2);
    w.Update();
    EXPECT_EQ(Text(w.NameText(0)), u"Stool 60003");
    // HideFurniture drops the entries altogether, 8 to 6, while SetHidden in the test above keeps
    // the row and darkens it.
    for (int32_t id : {60007, 60008}) CCharaMngForCli::Get()->HideFurniture(id);
    EXPECT_EQ(w.Entries().size(), 6u);
    EXPECT_EQ(w.Bar().position, 0);
    EXPECT_EQ(Text(w.NameText(0)), u"Stool 60001");
    // A right click below the last entry does nothing; the window stays.
    for (uint32_t id = 60003; id <= 60006; ++id) CCharaMngForCli::Get()->HideFurniture(static_cast<int32_t>(id));
    ASSERT_EQ(w.Entries().size(), 2u);
    // Rows start at 24 and are 40 high: y is 194, and (194 - 24) / 40 gives row 4. RowAt answers
    // by place alone, even with only two entries, so its result must be checked against the entry
    // count.
    EXPECT_EQ(w.RowAt(20, 24 + 40 * 4 + 10), 4);
    hand_->RightClick(test_hand::At(w.GetAbsRect().left + 20, w.GetAbsRect().top + 24 + 40 * 4 + 10));
    EXPECT_TRUE(w.IsCreated());
    // Closing empties the list.
    CloseFurnitureListWnd();
    EXPECT_TRUE(w.Entries().empty());
}

TEST_F(FurnitureListTest, TheIconWindowShowsOnHouseGardenAndCastleMapsAndTogglesTheList) {
    struct Case {
        int32_t kind;
        bool shown;
    };
    // Kind 11 lies between shown kinds, so a plain range from 9 to 13 would fail. The order also
    // makes the icon close again after it was open.
    for (const Case& c : {Case{9, true}, Case{1, false}, Case{10, true}, Case{12, true}, Case{13, true}, Case{11, false}}) {
        RefreshFurnitureListIconForMapKind(c.kind);
        EXPECT_EQ(IsFurnitureListIconOpen(), c.shown) << c.kind;
    }
    // The last case left the icon closed, so it is opened again for the clicks.
    RefreshFurnitureListIconForMapKind(9);
    CFurnitureListIcon& icon = CFurnitureListIcon::Instance();
    EXPECT_EQ(icon.rect.left, 396);
    EXPECT_EQ(icon.rect.top, 75);
    hand_->DoubleClick(icon);
    EXPECT_TRUE(IsFurnitureListOpen());
    hand_->DoubleClick(icon);
    EXPECT_FALSE(IsFurnitureListOpen());
    // The second double click closed the list, so this move only sets the place that the next
    // opening takes.
    MoveFurnitureListWnd(300, 200);
    OpenFurnitureListWnd();
    EXPECT_EQ(CFurnitureListWnd::Instance().rect.left, 300);
    EXPECT_EQ(CFurnitureListWnd::Instance().rect.top, 200);
}

}  // namespace
