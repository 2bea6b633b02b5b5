// The flying garden's making, equipment and permission windows: the realm's
// 7220 opens the making window with its six conditions, its 7161 fills the
// equipment slots and a double click on a slot sends the take-off the realm
// reads; the condition bytes of the flags, the OK rule, the slot of each
// part kind and the permission window's exclusive choices.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/castle_state.h"
#include "tools/garden_samples.h"
#include "tools/realm/game_peer.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Gives each test the sample texts and items, a root task and empty garden state. The base fixture
// is set up first and torn down last, because the steps between rely on what it provides.
class FlyGardenMakeTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::GardenSampleTexts();
        // A failed load here is a fatal failure: SetUp stops and the test body is skipped, but
        // TearDown still runs.
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string items = tools::GardenSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        InitGameTasks();
        FlyGardenState::Instance().Reset();
        // The equipped parts live apart from FlyGardenState, so both need a reset. Otherwise item
        // 6505, left in slot 4 by one test, could break another that expects empty slots.
        GetGardenPartState() = GardenPartState{};
        RegisterFlyGardenWindows();
    }
    void TearDown() override {
        CloseFlyGardenWnds();
        FlyGardenState::Instance().Reset();
        GetGardenPartState() = GardenPartState{};
        KillRootTask();
        ItemWindowFixture::TearDown();
    }
    // A null text becomes an empty string, so a comparison fails normally instead of building a
    // string from null.
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
};

// Sends two flag sets to the same window. The first, 0x305, lacks 0x002 and 0x400 and has only the
// lowest stage bit; the second, 0x783, has all five row bits and the highest stage bit.
TEST_F(FlyGardenMakeTest, TheRealmsConditionsOpenTheMakingWindow) {
    // Rows 0, 1 and 5, and stage 0x04 alone: row 4 is met with the unfinished sail.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(7220).U32(0x1u | 0x200u | 0x100u | 0x04u).Record()));
    ASSERT_TRUE(PollUntil([] { return IsFlyGardenWndOpen(); }));
    CFlyGardenWnd& w = CFlyGardenWnd::Instance();
    EXPECT_EQ(Text(w.RowName(0)), u"Garden deed");
    EXPECT_EQ(w.RowIcon(0).master->id, 10027300);
    EXPECT_EQ(Text(w.RowName(2)), u"Stump seedling") << "an unmet row keeps its name";
    // The colour and the missing icon mark the row as unmet; the same row is checked again in its
    // other colour once the second record has met it.
    EXPECT_EQ(w.RowName(2).textColour, 0xFF5F5F5Fu);
    EXPECT_EQ(w.RowIcon(2).master, nullptr);
    EXPECT_EQ(w.RowIcon(4).master->id, 10028000);
    EXPECT_EQ(w.RowIcon(5).master->id, 10028200);
    EXPECT_FALSE(w.Ok().IsEnabled());

    // Everything met: the finished sail and OK enabled; the window is only activated.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(7220).U32(0x703u | 0x80u).Record()));
    // The window is already open, so waiting for it would pass before the second record is
    // handled. The enabled OK button shows that the new flags have arrived.
    ASSERT_TRUE(PollUntil([&w] { return w.Ok().IsEnabled(); }));
    EXPECT_EQ(w.RowIcon(4).master->id, 10028100);
    EXPECT_EQ(Text(w.RowName(2)), u"Stump seedling");
    EXPECT_EQ(w.RowName(2).textColour, 0xFF86411Fu);
    // OK only closes it: nothing is sent.
    hand_->Click(w.Ok());
    EXPECT_FALSE(IsFlyGardenWndOpen());
}

TEST_F(FlyGardenMakeTest, ConditionBytesAndTheOkRuleFollowTheFlags) {
    struct Case {
        uint32_t flags;
        int32_t stages;
        bool allMet;
    };
    // One stage bit stands for all stages up to it: 0x04 gives 1, 0x10 gives 3, 0x40 gives 5 and
    // 0x80 gives 6. All is met only with six stages and the whole of 0x703, so 0x743 fails on its
    // fifth stage and 0x782 on the missing 0x001.
    for (const Case& c : {Case{0x80u, 6, false}, Case{0x04u, 1, false}, Case{0x10u, 3, false}, Case{0x03u, 0, false},
                          Case{0x703u | 0x80u, 6, true}, Case{0x703u | 0x40u, 5, false}, Case{0x702u | 0x80u, 6, false}}) {
        std::array<uint8_t, FlyGardenState::kConditions> bytes{};
        SetFlyGardenConditions(bytes, c.flags);
        EXPECT_EQ(FlyGardenStageCount(bytes), c.stages) << std::hex << c.flags;
        EXPECT_EQ(FlyGardenAllMet(bytes), c.allMet) << std::hex << c.flags;
    }
    std::array<uint8_t, FlyGardenState::kConditions> bytes{};
    // One stage fills byte 2 and leaves byte 3 clear. That already meets row 4, although the same
    // flags do not satisfy FlyGardenAllMet above.
    SetFlyGardenConditions(bytes, 0x04u);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_TRUE(FlyGardenMakeRows(bytes)[4].met);
    struct SlotCase {
        int32_t kind, slot;
    };
    // Kinds do not map to slots in order: 26 comes before 25, 27 and 34 share slot 1, and 28 and
    // 29 share slot 3. Kinds 24 and 35 lie just outside the range and give -1.
    for (const SlotCase& c : {SlotCase{26, 0}, SlotCase{27, 1}, SlotCase{34, 1}, SlotCase{25, 2}, SlotCase{28, 3},
                              SlotCase{29, 3}, SlotCase{30, 4}, SlotCase{33, 7}, SlotCase{24, -1}, SlotCase{35, -1}}) {
        EXPECT_EQ(GetFlyGardenEquipSlot(c.kind), c.slot) << c.kind;
    }
}

TEST_F(FlyGardenMakeTest, EquippedPartsFillTheSlotsAndADoubleClickTakesOneOff) {
    ShowFlyGardenEquipWnd();
    CFlyGardenEquipWnd& w = CFlyGardenEquipWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    // Starting from empty slots proves that the part found in slot 4 later came from the 7161
    // record.
    for (int32_t i = 0; i < CFlyGardenEquipWnd::kSlots; ++i) EXPECT_EQ(w.Slot(i).master, nullptr) << i;
    // 7161: the roof in slot 4.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(7161).U32(6505).U32(4).U8(0).Record()));
    ASSERT_TRUE(PollUntil([&w] { return w.Slot(4).master != nullptr; }));
    EXPECT_EQ(w.Slot(4).master->id, 6505);
    EXPECT_EQ(w.Slot(3).master, nullptr) << "an empty slot stays empty";
    hand_->DoubleClick(w.Slot(3));  // nothing to take off
    hand_->DoubleClick(w.Slot(4));
    const std::vector<uint8_t>* off = connection_.AwaitAnswer(7160);
    ASSERT_NE(off, nullptr);
    // The request's first field, at offset 2, is -1 in place of an item; the second, at offset 6,
    // names the slot to empty.
    EXPECT_EQ(Be32(*off, 2), 0xFFFFFFFFu) << "take off";
    EXPECT_EQ(Be32(*off, 6), 4u) << "the roof's slot";
    const auto& ids = connection_.Peer().Log().received;
    // Slot 3 was double-clicked before slot 4, so a request sent for the empty slot would already
    // be in the log and make the count two.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 7160), 1);
    // An item that is not owned is refused here.
    EXPECT_FALSE(FlyGardenState::Instance().EquipItem(424242));
    CloseFlyGardenWnds();
    EXPECT_FALSE(IsFlyGardenEquipWndOpen());
}

TEST_F(FlyGardenMakeTest, TheServersWindowMenuCommandOpensAndClosesTheEquipment) {
    // 1542: open (1) or close (0) the menu's window 21 at x, y; not deferred.
    const auto menu = [this](uint32_t open) {
        return connection_.Peer().Send(
            realm::GameRecordWriter(1542).U32(open).U32(21).U32(300).U32(200).U8(0).Record());
    };
    // The part is put in the state before the window exists and no 7161 is sent, so slot 4 can
    // only be filled by the opening itself.
    GetGardenPartState().itemIds[4] = 6505;
    ASSERT_TRUE(menu(1));
    ASSERT_TRUE(PollUntil([] { return IsFlyGardenEquipWndOpen(); }));
    CFlyGardenEquipWnd& w = CFlyGardenEquipWnd::Instance();
    ASSERT_NE(w.Slot(4).master, nullptr) << "shown with the equipped parts";
    EXPECT_EQ(w.Slot(4).master->id, 6505);
    ASSERT_TRUE(menu(0));
    // The close command arrives as a record too, so the test waits for its effect rather than
    // checking at once.
    ASSERT_TRUE(PollUntil([] { return !IsFlyGardenEquipWndOpen(); }));
}

TEST_F(FlyGardenMakeTest, ThePermissionChoicesOfARowExcludeEachOther) {
    OpenFlyGardenPermissionWnd();
    CFlyGardenPermissionWnd& w = CFlyGardenPermissionWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    // Control 3122 is row 1's false choice and 3125 its true one. Clicking them in turn shows that
    // the second click sets its own choice and also clears the first.
    hand_->Click(test_hand::ControlById(w, 3122));
    EXPECT_EQ(w.Choice(1, false).state, 1);
    EXPECT_EQ(w.Choice(1, true).state, 0);
    hand_->Click(test_hand::ControlById(w, 3125));
    EXPECT_EQ(w.Choice(1, false).state, 0);
    EXPECT_EQ(w.Choice(1, true).state, 1);
    // Row 0's choice is of the same sort as the one just set in row 1, so it would show a click
    // that spread to other rows.
    EXPECT_EQ(w.Choice(0, true).state, 0) << "other rows stay";
    CloseFlyGardenWnds();
    EXPECT_FALSE(IsFlyGardenPermissionWndOpen());
}

}  // namespace
