// Farm and fishing records through the game receive table: plots and their
// windows, care and guide book results, the harvest box, catches, spot
// information, bait and the fish guide book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/guide_farm_tables.h"
#include "data/monster_npc_tables.h"
#include "field/castle_lists.h"
#include "game/castle_state.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/farm.h"
#include "protocol/fishing.h"
#include "protocol/tests/housing_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "windows/castle/farm_windows.h"
#include "windows/golem/golem_warehouse.h"

namespace {

using housing_test::Sent;
using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

// Short texts stand in for the game's messages, so that a failed check names the text that was
// picked. Each line is a key and its quoted text. The places marked %s and %d are filled by the
// code under test, so their kind and number must fit what it passes.
constexpr char kFarmFishingTexts[] =
    "GAME_FCFARM_SOWSEEDWND_COMPELCLOSE,\"sowing closed\"\n"
    "GAME_FCFARM_CROPINFOWND_COMPELCLOSE,\"crop closed\"\n"
    "GAME_FCFARM_COMMON_ERROR_3,\"common 3\"\n"
    "GAME_FCFARM_COMMON_ERROR_4,\"common 4\"\n"
    "GAME_FCFARM_SOWSEEDWND_ERROR,\"sow failed\"\n"
    "GAME_FCFARM_CROPINFOWND_ERROR_6,\"crop 6\"\n"
    "GAME_FCFARM_CROPLISTWND_ERROR_6_0,\"list 6 a\"\n"
    "GAME_FCFARM_CROPLISTWND_ERROR_6_1,\"list 6 b\"\n"
    "GAME_FCFARM_CROPLISTWND_ERROR_5,\"list 5\"\n"
    "GAME_SMSG_HARVESTBOX_ERR2,\"box 2\"\n"
    "GAME_FCFARM_GUIDEBOOKWND_ERRORMSGBOX,\"book box\"\n"
    "GAME_FCFARM_GUIDEBOOKWND_ERROR,\"book error\"\n"
    "GAME_FCFARM_GUIDEBOOKWND_REWARDERROR,\"reward error\"\n"
    "GAME_FCFISHING_RESULT_0,\"nothing caught\"\n"
    "GAME_FCFISHING_RESULT_1,\"caught %s\"\n"
    "GAME_FCFISHING_RESULT_2,\"fished %s\"\n"
    "GAME_FCFISHING_SYSMSG_ERROR_6,\"fishing 6\"\n"
    "GAME_FCASTLE_ATTRACTION_INFO_TITLE,\"Spot\"\n"
    "GAME_FCASTLE_ATTRACTION_INFO_UNITLV,\"Lv%d \"\n"
    "GAME_FCASTLE_ATTRACTION_WATER_TITLE,\"water %s \"\n"
    "GAME_FCASTLE_ATTRACTION_WATER_TYPE_2,\"sea\"\n"
    "GAME_FCASTLE_ATTRACTION_WATER_REGULATION,\"rule %d\"\n"
    "GAME_FCFISHING_BAITEQUIP_ERR_2,\"bait 2\"\n"
    "GAME_FCFISH_GUIDEBOOKWND_REWARD_ERROR3,\"fish reward 3\"\n";

// Sets up a small farm for each test: one known item, three plots, and empty lists and windows.
// The records go in through Parse, and the Take functions then hand out what was logged, boxed or
// sent since the last call, so each check sees just its own step.
class FarmFishingMessagesTest : public housing_test::HousingTest {
protected:
    FarmFishingMessagesTest() : HousingTest(kFarmFishingTexts) {}
    void SetUp() override {
        HousingTest::SetUp();
        // Item 600 is the one item with a name, Item600. Other ids in the tests, such as 601 and
        // 999, are meant to be unknown.
        game_test::LoadItems({{600, "CARD", {}}});
        CFarmContainer::Instance() = CFarmContainer{};
        // One line for each plot, starting with its index. The table thus holds the plots 0, 1 and
        // 2, and an index of 3 has no place in it.
        const std::string beds = "0,1,0,1,100,100\n1,1,0,1,200,100\n2,2,0,1,300,100\n";
        ASSERT_TRUE(CFarmContainer::Instance().Load(beds.data(), beds.size(), 932));
        FarmUnitList::Instance().Clear();
        CastleUnitStateList::Instance().Clear();
        CItemManager::Instance().ClearAll();
        CloseSowSeedWnd();
        CloseCropInfoWnd();
        CloseCropListWnd();
        CloseHarvestBox();
        CHarvestBoxManager::Instance().Reset();
        CloseFarmGuideBookWnd();
        CloseFishGuideBookWnd();
        CloseBaitEquipWnd();
        Manager();
    }
    void TearDown() override {
        CloseCropListWnd();
        CItemManager::Instance().ClearAll();
        HousingTest::TearDown();
    }
    // Result codes travel as unsigned 32-bit values, so -3 goes out as 0xFFFFFFFD and the reader
    // has to take it as signed again.
    static uint32_t Neg(int32_t v) { return static_cast<uint32_t>(v); }
    static FarmUnitEntry Plot(int32_t index) {
        FarmUnitEntry e;
        // The result of Find is not looked at, so a test that needs the plot to exist must check a
        // value that it stored before.
        FarmUnitList::Instance().Find(&e, index);
        return e;
    }
};

// The message carries eight lists side by side, one value of each for every plot, and describes
// the whole farm. Plots that the table knows but the lists do not reach are therefore emptied, not
// left as they were.
TEST_F(FarmFishingMessagesTest, PlotListFillsTableHeldPlotsAndEmptiesTheRest) {
    CCharaMngForCli& manager = Manager();
    // Fills plot 1 with nines first, so that the 0 expected below can come only from the message.
    FarmUnitList::Instance().Upsert(1, 9, 9, 9, 9, 9, 9, 9, 9);
    const U32List one{7};
    EXPECT_EQ(Parse(LayoutRecord<FarmPlotsMsg>(one, U32List{600}, one, one, one, one, one, U32List{8})), 0);
    EXPECT_EQ(Plot(0).value1, 7);
    EXPECT_EQ(Plot(0).cropItemId, 600);
    EXPECT_EQ(Plot(0).values[3], 8);
    EXPECT_EQ(Plot(1).value1, 0) << "a plot past the list is emptied";
    // The plot's ground object stays in the field even when nothing grows there; it depends on the
    // table, not on the list.
    EXPECT_NE(manager.FindFurniture(kFarmPlotObjectBase + 1), nullptr);
    EXPECT_EQ(manager.FindFurniture(kFarmPlotObjectBase + 3), nullptr) << "the table has no plot 3";

    // The first list has two values and the others one. Plot 0 keeps its 7 and does not become 1,
    // so the lengths are checked before anything is stored.
    EXPECT_EQ(Parse(LayoutRecord<FarmPlotsMsg>(U32List{1, 1}, one, one, one, one, one, one, one)), 0);
    EXPECT_EQ(Plot(0).value1, 7) << "lists shorter than the first: dropped whole";
}

// The windows the plot updates close are the crop windows' own tests
// (windows/castle/tests/crop_windows_test.cpp).
TEST_F(FarmFishingMessagesTest, PlotUpdatesStoreThePlotAndLogNothingWithoutAWindow) {
    EXPECT_EQ(Parse(LayoutRecord<FarmPlotMsg>(1u, 1u, 600u, 0u, 5u, 0u, 0u, 0u, 0u)), 0);
    EXPECT_EQ(Plot(1).remainingTime, 5);
    EXPECT_EQ(Plot(1).cropItemId, 600);
    EXPECT_TRUE(TakeChatTexts().empty());
    // The first number is the plot index, and 11 to 14 land in values[0] to values[3] in that
    // order.
    EXPECT_EQ(Parse(LayoutRecord<FarmPlotValuesMsg>(1u, 11u, 12u, 13u, 14u)), 0);
    EXPECT_EQ(Plot(1).values[0], 11);
    EXPECT_EQ(Plot(1).values[3], 14);
}

// Each answer has its own table of texts. Codes -3 and -4 use texts shared by the farm messages,
// others such as -2 or -6 belong to one message, and a code without a text logs nothing. A crop
// list answer of -6 is the one that logs two lines.
TEST_F(FarmFishingMessagesTest, CareResultsSelectTheirTexts) {
    struct Case {
        std::vector<uint8_t> record;
        Texts log;
    };
    const Case cases[] = {
        {LayoutRecord<FarmSowResultMsg>(Neg(-3)), {u"common 3"}},
        {LayoutRecord<FarmSowResultMsg>(Neg(-2)), {u"sow failed"}},
        {LayoutRecord<FarmSowResultMsg>(Neg(-5)), {}},
        {LayoutRecord<FarmCropActionResultMsg>(Neg(-6)), {u"crop 6"}},
        {LayoutRecord<FarmCropActionResultMsg>(Neg(-4)), {u"common 4"}},
        {LayoutRecord<FarmCropAction2ResultMsg>(Neg(-6)), {}},
        {LayoutRecord<FarmCropListMsg>(Neg(-6), U32List{}, ByteList{}), {u"list 6 a", u"list 6 b"}},
        {LayoutRecord<FarmCropListMsg>(Neg(-5), U32List{}, ByteList{}), {u"list 5"}},
        {LayoutRecord<FarmGuideBookRewardResultMsg>(Neg(-2), 0u, 0), {u"reward error"}},
        {LayoutRecord<FarmGuideBookResultMsg>(Neg(-5)), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.record), 0);
        // A failed check prints the record's first two bytes as one number, high byte first, to
        // tell which message it was.
        EXPECT_EQ(TakeChatTexts(), c.log) << c.record[0] * 256 + c.record[1];
    }
    // None of the failures above sends a request or plays a motion; just the result 0 does so
    // below.
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Parse(LayoutRecord<FarmSowResultMsg>(0u)), 0);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{-1, {kSowMotion, 0}}})) << "the sowing motion";
}

TEST_F(FarmFishingMessagesTest, CropListAndHarvestBoxFillTheirWindows) {
    // Two crops with the counts 3 and 0: one lands in the gained list and one in the lost list.
    EXPECT_EQ(Parse(LayoutRecord<FarmCropListMsg>(0u, U32List{600, 601}, ByteList{3, 0})), 0);
    EXPECT_EQ(CCropListWnd::Instance().Gained().size(), 1u);
    EXPECT_EQ(CCropListWnd::Instance().Lost().size(), 1u);
    EXPECT_EQ(Parse(LayoutRecord<FarmCropListMsg>(0u, U32List{600, 601}, ByteList{5})), 0);
    // The lists of the record before stay as they were, since a record with fewer counts than ids
    // is dropped before the window is touched.
    EXPECT_EQ(CCropListWnd::Instance().Gained().size(), 1u) << "short counts: dropped";

    EXPECT_EQ(Parse(LayoutRecord<HarvestBoxListMsg>(U32List{600, 601}, ByteList{5})), 0);
    EXPECT_TRUE(CHarvestBoxManager::Instance().store.empty()) << "short counts: dropped";
    // Set by hand as if a take request were on its way. An error answer must clear it too, or the
    // box would go on waiting for an answer.
    CHarvestBoxManager::Instance().busy = true;
    EXPECT_EQ(Parse(LayoutRecord<HarvestBoxTakeResultMsg>(Neg(-2), 0u, 0)), 0);
    EXPECT_FALSE(CHarvestBoxManager::Instance().busy);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"box 2"}));
}

// The book's pages, boxes and requests are the guide book window's own
// tests (windows/castle/tests/farm_guide_book_test.cpp).
TEST_F(FarmFishingMessagesTest, FarmGuideBookErrorsWithoutTheBookOnlyLog) {
    EXPECT_EQ(Parse(LayoutRecord<FarmGuideBookPageMsg>(4u, 0x8, 1, U16List{1, 2, 3})), 0);
    EXPECT_EQ(Parse(LayoutRecord<FarmGuideBookResultMsg>(Neg(-2))), 0);
    EXPECT_TRUE(TakeBoxTexts().empty()) << "no book open";
    EXPECT_EQ(TakeChatTexts(), (Texts{u"book error"}));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Parse(LayoutRecord<FarmGuideBookRewardResultMsg>(Neg(-3), 0u, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"common 3"}));
}

TEST_F(FarmFishingMessagesTest, CatchesPlayTheirMotionAndNameTheCatch) {
    // With no monsters loaded, a catch of kind 1 finds no name.
    CMonsterContainer::Instance() = CMonsterContainer{};
    struct Case {
        ByteList kinds;
        U32List ids;
        uint8_t alternative;
        int64_t motion;
        Texts log;
    };
    // The motion depends on two things: a catch gives 532 and no catch 533, and the alternative
    // flag adds 3, which gives 535 and 536. An entry of kind 0 counts as no catch. An entry with
    // id 0, an unknown kind 9 or an unknown monster logs nothing, yet the catch motion still
    // plays. An unknown item is named as such.
    const Case cases[] = {
        {{}, {}, 0, 533, {u"nothing caught"}},
        {{}, {}, 1, 536, {u"nothing caught"}},
        {{0}, {600}, 0, 533, {u"nothing caught"}},
        {{2, 2}, {600, 999}, 1, 535, {u"fished Item600", u"fished unknown item"}},
        {{2, 9}, {0, 600}, 0, 532, {}},
        {{1}, {31337}, 0, 532, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(LayoutRecord<FishingResultMsg>(c.kinds, c.ids, c.alternative)), 0);
        // One motion is sent for each record, however many catches it holds.
        EXPECT_EQ(TakeSent(), (std::vector<Sent>{{-1, {c.motion, 0}}}));
        EXPECT_EQ(TakeChatTexts(), c.log) << c.motion;
    }
    EXPECT_EQ(Parse(LayoutRecord<FishingResultMsg>(ByteList{2, 2}, U32List{600}, 0)), 0);
    EXPECT_TRUE(TakeSent().empty()) << "ids shorter than the kinds: dropped";
    // The error is one signed byte: -6 is sent as 250 and has a text, while -7 is accepted and
    // logs nothing.
    EXPECT_EQ(Parse(LayoutRecord<FishingErrorMsg>(static_cast<uint8_t>(-6))), 0);
    EXPECT_EQ(Parse(LayoutRecord<FishingErrorMsg>(static_cast<uint8_t>(-7))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"fishing 6"}));
    EXPECT_EQ(Parse(LayoutRecord<FishingWaterValueMsg>(0u, 0xFE)), 0);
    // 0xFE is read as a signed byte and gives -2.
    EXPECT_EQ(CastleWaterValue(), -2);
}

TEST_F(FarmFishingMessagesTest, SpotInformationJoinsItsThreeTexts) {
    // Gives the spot its level 4, which the message does not carry; the text takes it from this
    // list by the object id.
    CastleUnitStateList::Instance().Upsert(85001, 0, 4, 2);
    EXPECT_EQ(Parse(LayoutRecord<FishingSpotInfoMsg>(85001u, 2, 0xFF)), 0);
    // The three parts are joined in one box: the level, the water type 2 with its name, and the
    // rule, where the byte 0xFF is signed and shows as -1.
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"Lv4 water sea rule -1"}));
    EXPECT_EQ(Parse(LayoutRecord<FishingSpotInfoMsg>(85001u, 3, 0)), 0);
    EXPECT_TRUE(TakeBoxTexts().empty()) << "water type 3 is dropped";
}

// The windows' side of these answers (opening, filling, the reward button)
// is in windows/castle/tests/fishing_windows_test.cpp.
TEST_F(FarmFishingMessagesTest, BaitAndFishBookErrorsAreLogged) {
    EXPECT_EQ(Parse(LayoutRecord<FishingBaitEquipResultMsg>(55u, static_cast<uint8_t>(-3))), 0);
    EXPECT_EQ(Parse(LayoutRecord<FishingBaitEquipResultMsg>(55u, static_cast<uint8_t>(-4))), 0);
    // -3 and -4 arrive as 253 and 252, so just the first falls into the error range and logs.
    EXPECT_EQ(TakeChatTexts(), (Texts{u"bait 2"})) << "only 253..255 are errors";
    EXPECT_EQ(Parse(LayoutRecord<FishGuideBookRewardResultMsg>(static_cast<uint8_t>(-3))), 0);
    EXPECT_EQ(Parse(LayoutRecord<FishGuideBookRewardResultMsg>(static_cast<uint8_t>(-1))), 0);
    // The reward answer -3 has a text and -1 has none, so two records leave one line.
    EXPECT_EQ(TakeChatTexts(), (Texts{u"fish reward 3"}));
    EXPECT_EQ(Parse(LayoutRecord<FishGuideBookPageAnswerMsg>(0xFFFF, 0)), 0) << "a page for a closed book";
    EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
