// The DEM part switch: its rules as tables (kinds, levels, the remove
// button, the summed values) and its road: the realm's parts and 7810 open
// it, the rows and totals show them, the remove button sends 7816 and the
// realm's answers rebuild the lists, the close sends 7811.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/own_player_info.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "tools/item_samples.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/dem_part_switch_model.h"
#include "windows/card/dem_part_switch_wnd.h"
#include "windows/card/tests/dem_windows_fixture.h"

namespace {

// A record of the sample table's parts (6960.. are the realm's rows).
ItemRecord PartRecord(uint32_t serial, uint32_t itemId, uint32_t flags = 1) {
    // Zeroing the record first means that fields not set here, such as Value0 and Words, read as 0
    // until a test fills them.
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.ItemFlags = flags;
    // Place 2 is one of the two bags the lists read. The list test moves a record to place 3 for
    // the right bag.
    r.Place = 2;
    r.Count = 1;
    return r;
}

// The tests of this class call the model's functions directly, without a window or a connection.
// The item table and the item manager are shared instances, so the records are cleared both before
// and after a test to keep one test's parts out of the next.
class DemPartSwitchModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string items = tools::CardSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        CItemManager::Instance().ClearAll();
    }
    void TearDown() override { CItemManager::Instance().ClearAll(); }
};

TEST_F(DemPartSwitchModelTest, KindsCollectTheirItemKindsAndWrap) {
    struct Case {
        int32_t kind, itemKind;
        bool collects;
        int32_t slot;
    };
    // Kinds 2 and 5 share extra slot 4 but collect different item kinds: 121 belongs to kind 2 and
    // is refused by kind 5. The values just outside the range, 6 and -1, collect nothing and have
    // slot -1.
    for (const Case& c : {Case{0, 126, true, 0}, Case{1, 127, true, 1}, Case{2, 118, true, 4}, Case{2, 121, true, 4},
                          Case{2, 122, false, 4}, Case{3, 128, true, 2}, Case{4, 129, true, 3}, Case{5, 125, true, 4},
                          Case{5, 121, false, 4}, Case{6, 126, false, -1}, Case{-1, 126, false, -1}}) {
        EXPECT_EQ(DemPartKindCollects(c.kind, c.itemKind), c.collects) << c.kind << " " << c.itemKind;
        EXPECT_EQ(DemPartExtraSlot(c.kind), c.slot) << c.kind;
    }
    // The kinds run from 0 to 5, so the step past either end comes round to the other: 5 goes on
    // to 0, and 0 goes back to 5.
    EXPECT_EQ(NextDemPartKind(5), 0);
    EXPECT_EQ(NextDemPartKind(2), 3);
    EXPECT_EQ(PreviousDemPartKind(0), 5);
    EXPECT_EQ(PreviousDemPartKind(3), 2);
}

TEST_F(DemPartSwitchModelTest, ListsTakePresentPartsOfTheBagsInOrder) {
    CItemManager& items = CItemManager::Instance();
    // Serial 1 has the higher item id, so the expected order 1, 2 shows that the list is not
    // sorted by item id.
    items.PutItemRecord(PartRecord(1, 6961));
    items.PutItemRecord(PartRecord(2, 6960));
    items.PutItemRecord(PartRecord(3, 6960, 0));     // not judged: left out
    items.PutItemRecord(PartRecord(4, 6960, 0x81));  // hidden: left out
    ItemRecord inRight = PartRecord(5, 6965);
    inRight.Place = 3;
    items.PutItemRecord(inRight);
    const DemPartLists lists = BuildDemPartLists(items);
    // Four head parts were put in and two are left out, so the size is 2 plus the leading empty
    // entry. Code that indexes a list has to count from 1 for real parts.
    ASSERT_EQ(lists[0].size(), 3u);
    EXPECT_EQ(lists[0][0].ItemId, 0u) << "the no-part entry first";
    EXPECT_EQ(lists[0][1].Serial, 1u);
    EXPECT_EQ(lists[0][2].Serial, 2u);
    ASSERT_EQ(lists[5].size(), 2u) << "the set part of the right bag";
    EXPECT_EQ(lists[5][1].Serial, 5u);
    EXPECT_EQ(lists[1].size(), 1u) << "a kind without parts keeps its empty entry";
}

TEST_F(DemPartSwitchModelTest, RequiredLevelTakesTheAttachedItemsAndStopsAt110) {
    ItemRecord r = PartRecord(1, 6961);  // level 40
    EXPECT_EQ(DemPartRequiredLevel(r), 40);
    // Value0 holds the item id of an attached item. The higher of the two levels wins, so 40
    // against 5 stays 40.
    r.Value0 = 6960;  // level 5: lower, ignored
    EXPECT_EQ(DemPartRequiredLevel(r), 40);
    // The attached item's 120 beats the part's own 40 and also passes the limit, so the result 110
    // shows the limit being applied after the higher level is chosen.
    const std::string high = tools::FullItemRow({{0, "6989"}, {2, "6989"}, {3, "Old crown"}, {5, "PARTS_HEAD"}, {92, "120"}});
    ASSERT_TRUE(CItemContainer::Instance().Load(high.data(), high.size(), 65001));
    r.Value0 = 6989;
    EXPECT_EQ(DemPartRequiredLevel(r), 110);
}

// Single arm parts and arm sets share one extra slot, so a filled slot is not enough to allow the
// removal. The worn part's item kind must also be one that the shown kind collects: 118 enables
// the button under kind 2 and 124 under kind 5.
TEST_F(DemPartSwitchModelTest, RemoveFollowsTheWornPartsKind) {
    const ItemRecord blow = PartRecord(1, 6963);      // PARTS_BLOW 118
    const ItemRecord slash = PartRecord(2, 6964);     // PARTS_SLASH 119
    const ItemRecord setStab = PartRecord(3, 6965);   // SETPARTS_STAB 124
    // An empty slot can reach the rule as a zeroed record or as a null pointer, and both must
    // leave the button disabled.
    const ItemRecord empty{};
    struct Case {
        int32_t kind;
        const ItemRecord* worn;
        bool enabled;
    };
    for (const Case& c : {Case{2, &blow, true}, Case{5, &blow, false}, Case{2, &slash, true}, Case{5, &slash, false},
                          Case{5, &setStab, true}, Case{2, &setStab, false}, Case{0, &empty, false},
                          Case{0, nullptr, false}}) {
        EXPECT_EQ(DemPartRemoveEnabled(c.kind, c.worn), c.enabled) << c.kind;
    }
}

TEST_F(DemPartSwitchModelTest, TotalsSumTheWornPartsIntoTheirPlaces) {
    // A serial other than 0 is what makes a record count as worn, so both records need one before
    // their words are summed.
    ItemRecord a{}, b{};
    a.Serial = 1;
    b.Serial = 2;
    // The tenths lose their fraction: 125 + 30 = 155 is shown as 15, and the 19 of P2 becomes 1,
    // not 2.
    a.Words[13] = 125;  // P1: shown in tenths
    b.Words[13] = 30;
    a.Words[14] = 19;   // P2
    a.Words[16] = 7;    // P15 -> value 0
    // The words are unsigned, so -9 is stored as 65527 and has to be read back as signed. The sum
    // is then 7 - 9 = -2.
    b.Words[16] = static_cast<uint16_t>(-9);
    a.Words[2] = 4;     // P3 -> value 22
    // No expected total equals 5, so the count of fives further down shows that this word reached
    // none of them.
    a.Words[34] = 5;    // P31: not shown
    a.Words[11] = 6;    // P13 -> value 20
    a.Words[12] = 8;    // P12 -> value 21
    ItemRecord unworn{};
    unworn.Words[16] = 100;  // serial 0: nothing
    // The list may hold unworn records and null pointers, and both are passed over. Had the unworn
    // record been summed, value 0 would be 98 instead of -2.
    const std::array<int32_t, kDemPartTotals> sums = DemPartTotals({&a, &b, &unworn, nullptr});
    EXPECT_EQ(sums[16], 15);
    EXPECT_EQ(sums[17], 1);
    EXPECT_EQ(sums[0], -2);
    EXPECT_EQ(sums[22], 4);
    EXPECT_EQ(sums[20], 6);
    EXPECT_EQ(sums[21], 8);
    EXPECT_EQ(std::count(sums.begin(), sums.end(), 5), 0) << "P31 is not shown";
    EXPECT_EQ(DemPartValueText(3), u"+3");
    EXPECT_EQ(DemPartValueText(0), u"0");
    EXPECT_EQ(DemPartValueText(-4), u"-4");
}

class DemPartSwitchRoadTest : public dem_windows_test::Fixture {
protected:
    // The fixture's TearDown calls this before it closes the connection, so a window left open by
    // a test can still send its close.
    void CloseWindows() override { CloseDemPartSwitchWnd(); }
    void OpenFromTheRealm() {
        // The opening travels over the connection, so the window is not there when Send returns.
        // The poll lets the client take the records in before a test touches the window.
        Send(session_.PartSwitchOpening());
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsDemPartSwitchWndOpen(); }));
    }
};

TEST_F(DemPartSwitchRoadTest, TheRealmsPartsFillTheRowsAndTotals) {
    OpenFromTheRealm();
    CDEMPartSwitchWnd& w = CDEMPartSwitchWnd::Instance();
    EXPECT_EQ(w.KindName(), u"Head parts");
    EXPECT_EQ(w.RowName(0), u"(take the part off)");
    EXPECT_FALSE(w.RowIconShown(0));
    EXPECT_EQ(w.RowName(1), u"Iron visor");
    EXPECT_TRUE(w.RowIconShown(1));
    EXPECT_EQ(w.RowLevel(1), u"5");
    EXPECT_EQ(w.RowLevelColour(1), 0xFFFFFFFFu);
    EXPECT_EQ(w.RowName(2), u"Hawk visor");
    EXPECT_EQ(w.RowLevel(2), u"40");
    EXPECT_EQ(w.RowLevelColour(2), 0xFFFF0000u) << "above the own level 12";
    EXPECT_TRUE(w.RemoveButton().IsVisible());
    EXPECT_TRUE(w.RemoveButton().IsEnabled()) << "the old visor is worn";
    // The name rows' tooltips name their parts; the no-part row has none.
    const vanta::CToolTip::Region* tip =
        vanta::CCtrlBase::GetDesktop()->ToolTip()->FindTool(&w, CDEMPartSwitchWnd::kFirstNameTip + 2);
    // The tooltip ids count up from kFirstNameTip with the rows, so + 2 is the third row, the Hawk
    // visor, and + 0 is the no-part row.
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text, u"Hawk visor");
    EXPECT_EQ(vanta::CCtrlBase::GetDesktop()->ToolTip()->FindTool(&w, CDEMPartSwitchWnd::kFirstNameTip), nullptr);
    // The four worn parts (rows 9..12 of the realm) summed.
    EXPECT_EQ(w.TotalLabel(0), u"STR");
    EXPECT_EQ(w.TotalText(0), u"+42");
    EXPECT_EQ(w.TotalText(1), u"+84");
    EXPECT_EQ(w.TotalText(2), u"+12");
    EXPECT_EQ(w.TotalText(3), u"-4");
    EXPECT_EQ(w.TotalText(5), u"0");
    EXPECT_EQ(w.TotalText(16), u"+168");
    EXPECT_EQ(w.TotalText(22), u"+42");
}

TEST_F(DemPartSwitchRoadTest, KindsWithFewPartsShowTheEmptyRowsAndTheirOwnRemoveRule) {
    OpenFromTheRealm();
    CDEMPartSwitchWnd& w = CDEMPartSwitchWnd::Instance();
    hand_->CheckReach(true);
    // The window opens on kind 0, so one step up wraps to kind 5.
    hand_->Click(test_hand::ControlById(w, CDEMPartSwitchWnd::kKindUp));
    EXPECT_EQ(w.Kind(), 5);
    EXPECT_EQ(w.KindName(), u"Arm sets");
    EXPECT_EQ(w.RowName(1), u"Lance frame");
    EXPECT_FALSE(w.RowNoPartShown(1));
    EXPECT_TRUE(w.RowNoPartShown(2)) << "two entries: the third row is empty";
    EXPECT_FALSE(w.RemoveButton().IsEnabled()) << "a single arm part is worn, not a set";
    // Three steps down from kind 5 pass through 0 and 1 and end on 2, wrapping once.
    for (int i = 0; i < 3; ++i) hand_->Click(test_hand::ControlById(w, CDEMPartSwitchWnd::kKindDown));
    EXPECT_EQ(w.Kind(), 2);
    EXPECT_TRUE(w.RemoveButton().IsEnabled());
    EXPECT_EQ(w.Lists()[2].size(), 3u);
    // The kind menu goes to any kind; its names are brown on the light menu.
    hand_->Click(test_hand::ControlById(w, CDEMPartSwitchWnd::kKindMenu));
    const CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount, 6);
    for (int32_t k = 0; k < menu->itemCount; ++k) EXPECT_EQ(GetTextColor(menu->items[k].colourIndex), 0xFF86411Fu) << k;
    // The menu's rows stand in the order of the kinds, so the row's index is the kind chosen.
    hand_->Click(test_hand::PopupMenuRow(1));
    EXPECT_EQ(w.Kind(), 1);
    EXPECT_EQ(w.RowName(1), u"Plated core");
    hand_->Click(test_hand::ControlById(w, CDEMPartSwitchWnd::kKindMenu));
    hand_->Click(test_hand::PopupMenuRow(4));
    EXPECT_EQ(w.RowName(1), u"Glider wings");
    EXPECT_FALSE(w.RemoveButton().IsEnabled()) << "no back part is worn";
}

TEST_F(DemPartSwitchRoadTest, RemoveSendsTheWornSerialAndTheAnswerRebuildsTheList) {
    OpenFromTheRealm();
    CDEMPartSwitchWnd& w = CDEMPartSwitchWnd::Instance();
    // The worn visor is row 9 of the realm's parts, and serials count up from the first, hence the
    // + 8.
    const uint32_t oldVisor = realm::kRealmDemPartFirstSerial + 8;
    ASSERT_EQ(CItemManager::Instance().GetExtraSlot(0)->Serial, oldVisor);
    hand_->Click(w.RemoveButton());
    const std::vector<uint8_t>* sent = AwaitAndAnswer(7816);
    ASSERT_NE(sent, nullptr);
    // The serial follows the record's two leading bytes and is big-endian.
    EXPECT_EQ(game_peer_test::Be32(*sent, 2), oldVisor);
    // The list changes when the realm's answer arrives, not on the click, so the test must poll.
    // The visor taken off comes back as an entry, which raises the three entries to four.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.Lists()[0].size() == 4; }));
    // An empty slot still yields a record, with serial 0.
    EXPECT_EQ(CItemManager::Instance().GetExtraSlot(0)->Serial, 0u);
    EXPECT_FALSE(w.RemoveButton().IsEnabled()) << "nothing worn any more";
    // The old visor gave 9 of the 42, so 33 remain.
    EXPECT_EQ(w.TotalText(0), u"+33") << "the visor's values left the totals";
    // Putting a part on goes through the item's use (a DEM may wear it).
    ASSERT_EQ(SendDemPartEquip(static_cast<int32_t>(realm::kRealmDemPartFirstSerial)), 0);
    ASSERT_NE(AwaitAndAnswer(7815), nullptr);
    // The part put on leaves the list while the old visor stays in it, so four entries become
    // three.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.Lists()[0].size() == 3; }));
    EXPECT_EQ(CItemManager::Instance().GetExtraSlot(0)->Serial, realm::kRealmDemPartFirstSerial);
    EXPECT_TRUE(w.RemoveButton().IsEnabled());
}

TEST_F(DemPartSwitchRoadTest, WheelAndBarScrollTheRowsAndTheCloseIsSent) {
    OpenFromTheRealm();
    CDEMPartSwitchWnd& w = CDEMPartSwitchWnd::Instance();
    hand_->Click(test_hand::ControlById(w, CDEMPartSwitchWnd::kKindMenu));
    hand_->Click(test_hand::PopupMenuRow(2));
    ASSERT_EQ(w.Kind(), 2);  // three entries
    // A press on a row gives the window back the focus (the menu took it),
    // and the window hands it to its current control, the menu's button.
    // That takes no wheel: the wheel over the rows scrolls them all the same.
    const test_hand::At rows(w.RowIcon(0), platform::Point{4, 4});
    hand_->Click(rows);
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &test_hand::ControlById(w, CDEMPartSwitchWnd::kKindMenu));
    hand_->Wheel(rows, -1);
    EXPECT_EQ(w.ScrollPosition(), 0) << "three entries fit the three rows";
    ItemRecord extra = PartRecord(1699, 6964);
    CItemManager::Instance().PutItemRecord(extra);
    // No realm answer follows a record put in by hand, so the test asks for the rebuild itself.
    w.RebuildFromItems();
    hand_->Wheel(rows, -1);
    // Four entries on three rows leave one step of scrolling, so 1 is the furthest position.
    EXPECT_EQ(w.ScrollPosition(), 1);
    EXPECT_FALSE(w.RemoveButton().IsVisible()) << "the no-part row scrolled away";
    EXPECT_TRUE(w.RowIconShown(0));
    // Two steps up from position 1 stop at 0.
    hand_->Wheel(rows, 2);
    EXPECT_EQ(w.ScrollPosition(), 0);
    CloseDemPartSwitchWnd();
    EXPECT_NE(AwaitAndAnswer(7811), nullptr);
    // The session learns of the close through AwaitAndAnswer, which hands it the client's record,
    // so the count has to be read after that call.
    EXPECT_EQ(session_.PartSwitchCloses(), 1);
}

}  // namespace
