// The farm's crop windows on the realm's castle farm: the beds (8500) fill
// the crop information window opened by a bed's click, a command goes out
// (8505) and the realm's care answer refreshes it; a ripe bed is harvested
// through the confirmation (8509) and the realm's harvest opens the crop
// list; the window menu's farm entry shows a farm group's averages and its
// commands (8507); the sow seed window takes a dropped seed and plants it
// (8503). The rules of commands, days, harvest and colours in tables.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "field/castle_lists.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "game/right_menu_commands.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/farm_samples.h"
#include "tools/realm/farm_keeper.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/social_records.h"
#include "windows/castle/farm_windows.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The ring the player joins in setup. Tests move the player in or out of the own ring's castle by
// setting the castle info's ringId to this value or to 7.
constexpr int32_t kOwnRing = 42;

// Each test starts with the sample tables loaded, the own player present, a ring of two members
// and the keeper's beds in the unit list. The tests then play both sides: clicks and hooks drive
// the client, while the peer sends the realm's records.
class CropWindowsTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Item and farm texts are joined into one buffer because the table is loaded with a single
        // call. The texts the tests expect in the windows come from here.
        const std::string texts = tools::ItemSampleTexts() + tools::FarmSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string items = tools::FarmSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        const std::string seeds = tools::FarmSampleSeedRows();
        ASSERT_TRUE(CItemContainer::Instance().LoadSeedInfo(seeds.data(), seeds.size()));
        // The containers are singletons that outlive a test, so each is replaced by an empty one
        // before loading and no rows of an earlier test stay behind.
        CFarmContainer::Instance() = CFarmContainer{};
        const std::string beds = tools::FarmSampleBedRows();
        ASSERT_TRUE(CFarmContainer::Instance().Load(beds.data(), beds.size(), 932));
        CCultivateContainer::Instance() = CCultivateContainer{};
        const std::string commands = tools::FarmSampleCultivateRows();
        ASSERT_TRUE(CCultivateContainer::Instance().Load(commands.data(), commands.size()));
        // The bed list and the castle info outlive a test too. A bed left over from the last one
        // could satisfy the wait at the end of setup before the new beds have come.
        FarmUnitList::Instance().Clear();
        ResetFCastleInfo();
        InitGameTasks();
        RegisterFarmWindows();
        ClearChatLogLines();
        // The default character is also the one farm_ is built with, so the beds the keeper gives
        // to its owner count as the player's own.
        realm::EnteringCharacter own;
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        // The figure must exist before the next step, which uses the player pointer without
        // testing it.
        ASSERT_TRUE(PollUntil([] { return OwnPlayerExists(); }));
        // The character id the own figure record gives the player.
        dynamic_cast<CPlayer*>(CCharaMngForCli::GetMyPlayer())->SetCharaId(static_cast<int32_t>(own.characterId));
        ASSERT_TRUE(connection_.Peer().Send(realm::RingJoinedRecord(kOwnRing, "Oakshield", 1, {1280, 0, 20})));
        ASSERT_TRUE(connection_.Peer().Send(realm::RingMemberRecord(0, own.characterId, own.name, 0, 0, 0)));
        ASSERT_TRUE(connection_.Peer().Send(realm::RingMemberRecord(1, 2001, "Brandt", 1, 0, 0)));
        ASSERT_TRUE(connection_.Peer().Send(farm_.BedsRecord()));
        // Bed 10 with item 6840 shows that the beds record was taken in, and member 2001 that the
        // ring's records were. Tests click beds at once and read owner names from the ring, so
        // both are needed first.
        ASSERT_TRUE(PollUntil([] {
            FarmUnitEntry e;
            FarmUnitList::Instance().Find(&e, 10);
            return e.cropItemId == 6840 && CRingMng::GetInstance().FindMember(2001) != nullptr;
        }));
        GetFCastleInfo().ringId = kOwnRing;  // in the own ring's castle
        ClearChatLogLines();  // the ring's own lines
    }
    // Boxes and windows are closed before the beds, the castle info and the player they show are
    // taken away. The base fixture goes last, in the reverse order of setup.
    void TearDown() override {
        CloseAllMsgBoxes();
        CloseCropInfoWnd();
        CloseCropListWnd();
        CloseSowSeedWnd();
        FarmUnitList::Instance().Clear();
        ResetFCastleInfo();
        ReleaseMyPlayer();
        KillRootTask();
        ItemWindowFixture::TearDown();
    }
    // A control without a text reads as an empty string, so a check against u"" covers both an
    // unset and an emptied row.
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    // Goes through the menu command hook instead of a mouse click on the field. The hook picks the
    // window by the bed: crop information for a planted one, the sow seed window for an empty one.
    static void ClickBed(int32_t bed) { GetMenuCommandHooks().openCropWindow(bed); }
    // The realm's answers to the request the client sent.
    void FarmAnswers(const std::vector<uint8_t>& request) {
        // A failed ASSERT_TRUE leaves only this helper. The calling test goes on, so it has to
        // check the effect of the answers itself.
        for (const std::vector<uint8_t>& r : farm_.Answer(request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    // Reading empties the log, so each call returns just the lines written since the last one.
    // Some tests call it only to drop lines they do not check.
    static std::vector<std::u16string> LogTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        ClearChatLogLines();
        return out;
    }
    // A missing button counts as disabled, so the loops over the commands need no null check of
    // their own.
    static bool Enabled(vanta::CCtrlBase* c) { return c != nullptr && c->IsEnabled(); }
    // Counts the requests of one id the peer has logged from this client. Tests use it to show
    // that nothing was sent, or nothing beyond the first request.
    int32_t Received(uint16_t id) const {
        const auto& ids = connection_.Peer().Log().received;
        return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
    }

    // The realm's side of the farm. Its answers to the client's requests supply the new bed states
    // that the tests wait for.
    realm::FarmKeeper farm_{realm::EnteringCharacter{}.characterId};
};

// Follows one tending from the button through request 8505 to the refreshed window, then shows a
// bed of another member, a bed reset under the open window and the countdown.
TEST_F(CropWindowsTest, ABedsClickShowsItsCropAndACommandIsTendedByTheRealm) {
    ClickBed(10);
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.BedId(), 10);
    // Row 0 holds the crop, row 1 the owner's name as found in the ring, row 2 the ripening time.
    EXPECT_EQ(Text(w.Info(0)), u"Turnip seed");
    EXPECT_EQ(Text(w.Info(1)), u"Rowan");
    EXPECT_EQ(w.Tag(1).textColour, CCropInfoWnd::kTagColour);
    EXPECT_EQ(Text(w.Info(2)), u"Ripe in 0 d 0 h 50 min");
    EXPECT_EQ(w.Info(2).textColour, CCropInfoWnd::kInfoColour);
    EXPECT_EQ(w.Growth(0), 1000);
    EXPECT_FALSE(w.HarvestButton().IsEnabled()) << "not ripe";
    // The count is asserted first because the loop below runs over exactly five commands.
    ASSERT_EQ(w.CommandCount(), 5);
    // Water, Weed, Manure, Scarecrow for the owner; Blessing needs the farmasist line.
    const bool expected[5] = {true, true, true, true, false};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Enabled(w.CommandButton(i)), expected[i]) << i;

    // Button ids are built from the command's id, not from its position in the window. The same id
    // goes out in the request.
    hand_->Click(test_hand::ControlById(w, CCropInfoWnd::kFirstCommandId + w.CommandIdOf(0)));
    const std::vector<uint8_t>* tend = connection_.AwaitAnswer(8505);
    ASSERT_NE(tend, nullptr);
    // The request carries the bed at byte 2 and the command id at byte 6.
    EXPECT_EQ(Be32(*tend, 2), 10u);
    EXPECT_EQ(Be32(*tend, 6), 0u);
    FarmAnswers(*tend);
    // The first growth value goes from 1000 to 2500 with the keeper's answer. The button checks
    // below depend on the new care state, so they must come after this wait.
    ASSERT_TRUE(PollUntil([&w] { return w.Growth(0) == 2500; })) << "8502 and 8506 refresh the window";
    EXPECT_FALSE(Enabled(w.CommandButton(0))) << "the owner tended it today";
    EXPECT_FALSE(Enabled(w.CommandButton(1))) << "the owner's care of the day covers every owner command";

    // Brandt's bed: a ring member's commands; he tended it today.
    ClickBed(2);
    // The click refills the window that is already open. It is a single instance, so the reference
    // taken at the start stays good.
    EXPECT_EQ(Text(w.Info(1)), u"Brandt");
    EXPECT_FALSE(Enabled(w.CommandButton(0)));
    EXPECT_FALSE(Enabled(w.CommandButton(2))) << "Manure is the owner's only";

    // The server resets the shown bed: the window closes with its line.
    ASSERT_TRUE(connection_.Peer().Send(realm::FarmPlotRecord(2, {0, 0, 0, 0, 0, 0, 0, 0})));
    // The plot record names the bed being shown. A window left open would offer commands for a
    // crop that is no longer there.
    ASSERT_TRUE(PollUntil([] { return !IsCropInfoWndOpen(); }));
    // The whole log is compared, so the tending above must not have written a line of its own.
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"The bed has changed; its window was closed."}));

    // Time passes on the client's clock: the text counts down from the store tick.
    ClickBed(10);
    // 600 seconds take ten minutes off the 50 shown at first. No record comes with the passing
    // time, so the test calls Refresh itself to have the text worked out again.
    clock_.AdvanceSeconds(600);
    w.Refresh();
    EXPECT_EQ(Text(w.Info(2)), u"Ripe in 0 d 0 h 40 min");
}

// Takes a ripe bed from the harvest button through the box and request 8509 to the crop list. Bed
// 4 is shown before bed 1 so that the second fill has to replace the colours of the first.
TEST_F(CropWindowsTest, ARipeBedIsHarvestedThroughTheConfirmationAndTheCropListShowsTheGains) {
    ClickBed(4);  // the visitor's melons, ripe for eight days
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(Text(w.Info(1)), u"") << "not of the ring";
    EXPECT_EQ(w.Tag(1).textColour, CCropInfoWnd::kDimColour);
    // Eight ripe days are past the seven-day step, which gives the long-ripe colour. The five days
    // of bed 1 further down fall between the steps at four and seven.
    EXPECT_EQ(w.Info(2).textColour, CCropInfoWnd::kRipeLongColour);
    EXPECT_TRUE(w.HarvestButton().IsEnabled()) << "anyone may harvest after four ripe days";
    for (int32_t i = 0; i < w.CommandCount(); ++i) EXPECT_FALSE(Enabled(w.CommandButton(i))) << "ripe: no care";

    ClickBed(1);  // the own melons, ripe for five days
    EXPECT_EQ(Text(w.Info(2)), u"Ripe for 5 d 0 h 10 min");
    EXPECT_EQ(w.Info(2).textColour, CCropInfoWnd::kRipeSoonColour) << "the red of the last bed does not stay";
    EXPECT_EQ(w.Tag(1).textColour, CCropInfoWnd::kTagColour);
    ASSERT_TRUE(w.HarvestButton().IsEnabled());
    // The button only asks. The request goes out after the box is confirmed, so HarvestAsked is
    // checked in between.
    hand_->Click(test_hand::ControlById(w, CCropInfoWnd::kHarvestId));
    ASSERT_TRUE(w.HarvestAsked());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* harvest = connection_.AwaitAnswer(8509);
    ASSERT_NE(harvest, nullptr);
    EXPECT_EQ(Be32(*harvest, 2), 1u);
    FarmAnswers(*harvest);
    // The list is opened by the realm's answer, not by the confirmation, so it has to be waited
    // for.
    ASSERT_TRUE(PollUntil([] { return IsCropListWndOpen(); }));
    EXPECT_FALSE(IsCropInfoWndOpen()) << "the harvest closes the crop information";
    CCropListWnd& list = CCropListWnd::Instance();
    // One gained crop takes row 0 and the harvest box note follows in row 1, which leaves row 2
    // empty. The lost crop is checked through its log line.
    ASSERT_EQ(list.Gained().size(), 1u);
    EXPECT_EQ(Text(list.Row(0)), u"Melon x 3");
    EXPECT_EQ(Text(list.Row(1)), u"The crops went to your harvest box.");
    EXPECT_EQ(Text(list.Row(2)), u"");
    ASSERT_EQ(list.Lost().size(), 1u);
    // Only the presence of the two lines is checked. Their order and further lines in the log are
    // left open.
    const std::vector<std::u16string> log = LogTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), u"You harvested Melon x 3."), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), u"The Golden turnip withered."), log.end());
    // A bed without a crop stays in the list with crop id 0.
    ASSERT_TRUE(PollUntil([] {
        FarmUnitEntry e;
        FarmUnitList::Instance().Find(&e, 1);
        return e.cropItemId == 0;
    })) << "the emptied bed";
    hand_->Click(test_hand::ControlById(list, CCropListWnd::kOkId));
    EXPECT_FALSE(IsCropListWndOpen());
}

// The bed is looked at again when the box is confirmed, because it can change while the box is
// open. The test empties it in between and counts the requests.
TEST_F(CropWindowsTest, TheHarvestBoxOfABedEmptiedMeanwhileSendsNothing) {
    ClickBed(1);
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    hand_->Click(test_hand::ControlById(w, CCropInfoWnd::kHarvestId));
    ASSERT_TRUE(w.HarvestAsked());
    // The second click comes while the first box is still open and must not add another.
    hand_->Click(test_hand::ControlById(w, CCropInfoWnd::kHarvestId));
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "one box at a time";
    // Written straight into the list. A plot record for the shown bed would close the window, and
    // the confirmation could not be tried.
    FarmUnitList::Instance().Upsert(1, 0, 0, 0, 0, 0, 0, 0, 0);  // harvested by another hand
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    CloseAllMsgBoxes();
    // Plants bed 1 again for the second half. Waiting for this record also gives a harvest request
    // time to reach the peer before the count is read.
    ASSERT_TRUE(connection_.Peer().Send(farm_.BedsRecord()));
    ASSERT_TRUE(PollUntil([] {
        FarmUnitEntry e;
        FarmUnitList::Instance().Find(&e, 1);
        return e.cropItemId != 0;
    }));
    EXPECT_EQ(Received(8509), 0);

    // Closing the window with its box open closes the box too.
    hand_->Click(test_hand::ControlById(w, CCropInfoWnd::kHarvestId));
    // Asking works again here, so the confirmation that sent nothing must have cleared the first
    // question.
    ASSERT_TRUE(w.HarvestAsked());
    CloseCropInfoWnd();
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// The group window works on all the character's beds of one farm group: growth is averaged,
// commands go out as 8507 with the group in place of a bed, and harvesting is off.
TEST_F(CropWindowsTest, TheWindowMenusFarmEntryShowsTheGroupsAveragesAndTendsTheGroup) {
    for (const std::vector<uint8_t>& r : farm_.GroupWindowRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
    // The realm's records open the window here; no bed is clicked.
    ASSERT_TRUE(PollUntil([] { return IsCropInfoWndOpen(); }));
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    // Bed -1 marks the group mode, and FarmGroup then tells which group is shown.
    EXPECT_EQ(w.BedId(), -1);
    EXPECT_EQ(w.FarmGroup(), 0);
    // The averages are 8000 here and 6250 for the second value.
    EXPECT_EQ(w.Growth(0), (6000 + 10000) / 2) << "beds 0 and 1 are the character's in group 0";
    EXPECT_EQ(w.Growth(1), (3500 + 9000) / 2);
    // Crop name and ripening time belong to a single bed, so rows 0 and 2 stay empty. The owner is
    // the character in any case.
    EXPECT_EQ(Text(w.Info(0)), u"");
    EXPECT_EQ(Text(w.Info(1)), u"Rowan");
    EXPECT_EQ(Text(w.Info(2)), u"");
    // Bed 1 is ripe and in this group, yet harvesting is offered for single beds only.
    EXPECT_FALSE(w.HarvestButton().IsEnabled());
    const bool expected[5] = {true, true, false, true, true};  // the group bit
    // Compared with the own bed in the first test, Manure is now closed and Blessing open: in
    // group mode only the command's group bit counts.
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Enabled(w.CommandButton(i)), expected[i]) << i;
    hand_->Click(test_hand::ControlById(w, CCropInfoWnd::kFirstCommandId + w.CommandIdOf(3)));
    const std::vector<uint8_t>* tend = connection_.AwaitAnswer(8507);
    ASSERT_NE(tend, nullptr);
    // Same layout as 8505, with the group at byte 2 and the command id at byte 6.
    EXPECT_EQ(Be32(*tend, 2), 0u);
    EXPECT_EQ(Be32(*tend, 6), 3u);
    FarmAnswers(*tend);
    // Bed 0 rises from 6000 to 6800 and the ripe bed 1 stays at 10000, so the average goes from
    // 8000 to 8400.
    ASSERT_TRUE(PollUntil([&w] { return w.Growth(0) == (6800 + 10000) / 2; }));

    // Outside the own ring's castle the group window closes with its line.
    GetFCastleInfo().ringId = 7;
    // Refresh checks the castle again, so a group window left open after moving elsewhere closes
    // itself.
    w.Refresh();
    EXPECT_FALSE(IsCropInfoWndOpen());
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"Farm groups are tended in your own ring's castle only."}));
    // A group without a bed of the character's closes it too.
    GetFCastleInfo().ringId = kOwnRing;
    // Bed -1 with a group number opens the group mode directly. The check follows without a wait
    // because the refusal happens within the call.
    OpenCropInfoWnd(-1, 5);
    EXPECT_FALSE(IsCropInfoWndOpen());
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"Nothing of yours grows in this farm group."}));
}

// Covers sowing from the empty bed's click to the planted crop: where the window opens, what it
// takes as a seed, what Cancel and OK do, and a seed or bed lost while it is open.
TEST_F(CropWindowsTest, AnEmptyBedTakesADroppedSeedAndTheRealmPlantsIt) {
    GiveIconsPictures();
    ReceiveBag();
    for (const std::vector<uint8_t>& r : farm_.SeedRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
    // Seed 1601 in the item manager shows that the seed records have been taken in; the drags
    // below need the stacks.
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1601) != nullptr; }));
    GetFCastleInfo().ringId = 7;
    ClickBed(3);
    EXPECT_FALSE(IsSowSeedWndOpen()) << "only in the own ring's castle";
    GetFCastleInfo().ringId = kOwnRing;
    ClickBed(3);
    CSowSeedWnd& w = CSowSeedWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.BedId(), 3);
    // With no seed set there is nothing to sow or to take back, so both buttons start disabled.
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_FALSE(w.CancelButton().IsEnabled());
    OpenItemWindow();
    DragBagItem(1001, w.Icon());  // a potion
    // A refused drop leaves the icon empty and writes a line.
    EXPECT_EQ(w.Icon().master, nullptr);
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"That item cannot be set here."}));
    DragBagItem(1600, w.Icon());
    ASSERT_NE(w.Icon().master, nullptr);
    // 1600 is the stack in the bag, 6840 the kind of item it holds. The second seed pairs 1601
    // with 6841 in the same way.
    EXPECT_EQ(w.Icon().master->id, 6840);
    EXPECT_TRUE(w.OkButton().IsEnabled());
    hand_->Click(test_hand::ControlById(w, CSowSeedWnd::kCancelId));
    EXPECT_EQ(w.Icon().master, nullptr);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_TRUE(w.IsCreated()) << "Cancel keeps the window";
    // The point lies 8 pixels from the left and bottom edges, away from the icon: a drop anywhere
    // like this on the window sets the seed too.
    DragBagItem(1601, test_hand::At(w, platform::Point{8, w.Height() - 8}));  // on the window's background
    ASSERT_NE(w.Icon().master, nullptr);
    EXPECT_EQ(w.Icon().master->id, 6841);
    hand_->Click(test_hand::ControlById(w, CSowSeedWnd::kOkId));
    const std::vector<uint8_t>* sow = connection_.AwaitAnswer(8503);
    ASSERT_NE(sow, nullptr);
    // The request names the bed and the stack in the bag, 1601, not the item kind 6841.
    EXPECT_EQ(Be32(*sow, 2), 3u);
    EXPECT_EQ(Be32(*sow, 6), 1601u);
    // The window closes on sending, before the realm has answered.
    EXPECT_FALSE(IsSowSeedWndOpen());
    FarmAnswers(*sow);
    ASSERT_TRUE(PollUntil([] {
        FarmUnitEntry e;
        FarmUnitList::Instance().Find(&e, 3);
        return e.cropItemId == 6841;
    }));
    // The realm takes one seed from the stack, which leaves one.
    ASSERT_TRUE(PollUntil([] {
        const ItemRecord* seed = CItemManager::Instance().FindItem(1601);
        return seed != nullptr && seed->Count == 1;
    }));

    // A seed given away since it was dropped is not sown; the bed's reset
    // closes the window with its line.
    ClickBed(5);
    // The seed is set without a drag and its stack then removed behind the window's back. OK has
    // to look in the bag again: it clears the icon and sends nothing.
    w.SetSeed(1600);
    CItemManager::Instance().RemoveItem(1600);
    LogTexts();
    hand_->Click(test_hand::ControlById(w, CSowSeedWnd::kOkId));
    EXPECT_TRUE(w.IsCreated());
    EXPECT_EQ(w.Icon().master, nullptr);
    // The one request is the sowing of bed 3 above.
    EXPECT_EQ(Received(8503), 1);
    LogTexts();
    ASSERT_TRUE(connection_.Peer().Send(realm::FarmPlotRecord(5, {0, 0, 0, 0, 0, 0, 0, 0})));
    ASSERT_TRUE(PollUntil([] { return !IsSowSeedWndOpen(); }));
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"The bed has changed; sowing was closed."}));
}

// Checks the rules as plain functions, without a window: who may give a command or harvest, the
// colour of the time row, the gauge's fill and the seconds left.
TEST_F(CropWindowsTest, CommandsFollowTheOwnerTodaysCareAndTheFarmasistLine) {
    // In the permission, 0x01 stands for the owner, 0x02 for other ring members, 0x04 for
    // visitors, 0x08 for group mode and 0x10 for the required farmasist line. The actions hold
    // today's care: 0x01, 0x02 and 0x04 for the same three roles, 0x08 for the farmasist's.
    struct Case {
        uint8_t permission;
        CropCommandContext c;
        bool enabled;
    };
    // The rows below are read by position: group, ripe, owner in ring, own bed, farmasist,
    // actions.
    const auto ctx = [](bool group, bool ripe, bool inRing, bool owner, bool farmasist, uint8_t actions) {
        CropCommandContext c;
        c.groupMode = group;
        c.ripe = ripe;
        c.ownerInRing = inRing;
        c.iAmOwner = owner;
        c.farmasist = farmasist;
        c.actions = actions;
        return c;
    };
    // Two rows fix the group mode: 0x08 passes although the bed is ripe and all care is done, and
    // 0x17 fails although it has the owner, member, visitor and farmasist bits.
    const Case cases[] = {
        {0x01, ctx(false, false, true, true, false, 0), true},
        {0x01, ctx(false, false, true, true, false, 0x01), false},    // done today
        {0x01, ctx(false, false, true, false, false, 0), false},      // not the owner's
        {0x02, ctx(false, false, true, false, false, 0), true},
        {0x02, ctx(false, false, true, false, false, 0x02), false},
        {0x07, ctx(false, true, true, true, false, 0), false},        // ripe
        {0x04, ctx(false, false, false, false, false, 0), true},      // a visitor
        {0x04, ctx(false, false, false, false, false, 0x04), false},
        {0x03, ctx(false, false, false, false, false, 0), false},
        {0x11, ctx(false, false, true, true, true, 0), true},         // farmasist line
        {0x11, ctx(false, false, true, true, false, 0), false},
        {0x11, ctx(false, false, true, true, true, 0x08), false},
        {0x08, ctx(true, true, false, false, false, 0xFF), true},     // group mode: the group bit alone
        {0x17, ctx(true, false, true, true, true, 0), false},
    };
    // The permission is printed as an int because a uint8_t would come out as a character.
    for (const Case& c : cases) EXPECT_EQ(CropCommandEnabled(c.permission, c.c), c.enabled) << int{c.permission};

    struct HarvestCase {
        bool group, inCastle, owner, ripe;
        int32_t days;
        bool enabled;
    };
    // The owner may harvest from the first ripe day, others after four. Outside the castle or in
    // group mode even nine ripe days do not help.
    for (const HarvestCase& h : {HarvestCase{false, true, true, true, 0, true}, HarvestCase{false, true, false, true, 3, false},
                                 HarvestCase{false, true, false, true, 4, true}, HarvestCase{false, true, true, false, 0, false},
                                 HarvestCase{false, false, true, true, 9, false}, HarvestCase{true, true, true, true, 9, false}}) {
        EXPECT_EQ(CropHarvestEnabled(h.group, h.inCastle, h.owner, h.ripe, h.days), h.enabled) << h.days;
    }
    // The colour changes at four and at seven ripe days. For an unripe bed the number of days has
    // no effect.
    EXPECT_EQ(CropTimeColour(true, 3), CCropInfoWnd::kInfoColour);
    EXPECT_EQ(CropTimeColour(true, 4), CCropInfoWnd::kRipeSoonColour);
    EXPECT_EQ(CropTimeColour(true, 7), CCropInfoWnd::kRipeLongColour);
    EXPECT_EQ(CropTimeColour(false, 9), CCropInfoWnd::kInfoColour);
    // 10000 is full growth, so 5000 fills half of a gauge of 100. Values outside the range are
    // held at its ends.
    EXPECT_EQ(CropGaugeFill(5000, 100), 50);
    EXPECT_EQ(CropGaugeFill(12000, 100), 100) << "never past the gauge";
    EXPECT_EQ(CropGaugeFill(-10, 100), 0);
    // From tick 1000 to 5000 is 4000 ms, so 4 of the 100 seconds are gone. In the next row the
    // store tick lies 4096 ms before the wrap and the current one 1000 ms after it: 5096 ms, of
    // which 5 full seconds count.
    EXPECT_EQ(CropRemainingSeconds(100, 5000, 1000), 96);
    EXPECT_EQ(CropRemainingSeconds(100, 1000, 0xFFFFF000u), 95) << "the tick wraps";
}

// Care days are numbered from the epoch and compared with the client's date. If only the day of
// the month were compared, care given a month ago would block today's.
TEST_F(CropWindowsTest, TodaysCareCountsByTheFullDateNotTheDayOfTheMonth) {
    const int32_t day = 20000;  // 4 October 2024
    const platform::LocalTime t = platform::LocalTimeOfEpoch(int64_t{day} * 86400);
    const platform::LocalDate today{t.year, t.month, t.day, 12};
    EXPECT_TRUE(CropActionDayIsToday(day, today));
    EXPECT_FALSE(CropActionDayIsToday(day - 1, today));
    // 30 days before 4 October is 4 September. The assertion below makes sure the two share their
    // day of the month, without which the check would show nothing.
    const platform::LocalTime month = platform::LocalTimeOfEpoch(int64_t{day - 30} * 86400);
    ASSERT_EQ(month.day, t.day) << "a day of another month with the same day of the month";
    EXPECT_FALSE(CropActionDayIsToday(day - 30, today));
    EXPECT_FALSE(CropActionDayIsToday(day - 365, today));
    // Zero and negative day numbers never match today.
    EXPECT_FALSE(CropActionDayIsToday(0, today));
    EXPECT_FALSE(CropActionDayIsToday(-3, today));
}

}  // namespace
