// The transmigration privilege windows: the lists a race's rewards give, the
// choices OK and the item button allow, and the road from the realm's 7901
// through the choice (7902), a claimed item (7903 -> 7904) and a level
// (7905 -> 7906) back to the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "chara/window_preview_view.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/picture_table.h"
#include "data/talewind_tables.h"
#include "engine3d/motion_channel.h"
#include "game/item_manager.h"
#include "field/camera.h"
#include "game/game_input_task.h"
#include "platform/window/messages.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_equipment.h"
#include "tools/realm/trans_migration_keeper.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/frame.h"
#include "ui/framework/ui_factory_cli.h"
#include "tools/sample_tables.h"
#include "tools/ui_sprite_pages.h"
#include "engine3d/image_draw.h"
#include "core/ui/ui_sprite.h"
#include "ui/framework/msg_box.h"
#include "windows/minigame/another_book.h"
#include "windows/status/tests/character_windows_fixture.h"
#include "windows/status/trans_migration_wnd.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

// Human privileges 1 (level 100) and 2 (level 105), items 3 (level 100, item
// 6651) and 4 (108); angel heads 5 (100), feathers 6 (100), colours 7 (106).
constexpr const char kMigrationRewards[] =
    "TW human privileges\r\n1,100,9001\r\n2,105,9002\r\n"
    "TW human items\r\n3,100,6651\r\n4,108,6652\r\n"
    "TW angel heads\r\n5,100,05_17_00\r\n"
    "TW angel feathers\r\n6,100,18_05\r\n"
    "TW angel colours\r\n7,106,02\r\n"
    "TW devil tails\r\nTW devil feathers\r\nTW devil colours\r\n";

// The length leaves out the string's closing zero. A failed load is reported with EXPECT, since
// ASSERT returns without a value and cannot be used in a function that returns one.
TalewindRewardTable MigrationRewards() {
    TalewindRewardTable table;
    EXPECT_TRUE(LoadTalewindRewardTable(table, kMigrationRewards, sizeof kMigrationRewards - 1));
    return table;
}

// The arguments after the table are the race (0 human, 1 angel, 2 devil, 3 DEM), the mode (0 to
// choose, 1 to browse) and the level. Where a race has lists, their first entry has id 0 and
// stands for nothing chosen, so the rewards start at index 1.
TEST(TransMigrationModel, ListsFollowTheRaceAndTheLevel) {
    const TalewindRewardTable table = MigrationRewards();
    const TransMigrationLists human = BuildTransMigrationLists(table, 0, 0, 100);
    EXPECT_EQ(human.list1, (std::vector<PrivilegeOption>{{"00", 0}, {"9001", 1}, {"9002", 2}})) << "mode 0 lists to 110";
    // The entry for nothing chosen and the items 3 and 4; item 4 is listed although it needs level
    // 108.
    EXPECT_EQ(human.list2.size(), 3u);
    EXPECT_TRUE(human.list3.empty());
    EXPECT_TRUE(human.list4.empty());
    // At level 104 the privilege of level 100 is listed and that of 105 is not, which leaves two
    // entries with the empty choice.
    const TransMigrationLists browse = BuildTransMigrationLists(table, 0, 1, 104);
    EXPECT_EQ(browse.list1.size(), 2u) << "browse mode stops at the level";
    ASSERT_EQ(browse.list4.size(), 11u);
    EXPECT_EQ(browse.list4.back().id, 110);
    const TransMigrationLists angel = BuildTransMigrationLists(table, 1, 0, 100);
    EXPECT_EQ(angel.list1.front().text, "05_16_00");
    EXPECT_EQ(angel.list2.front().text, "18_03");
    // A feather part is put together from two lists, the feather's text and the colour's: 18_03
    // with 00 here, 18_05 with 02 in the next line. The head is a single entry's text.
    EXPECT_EQ(TransMigrationFeatherPart(angel, {0, 0, 0}), "18_03_00");
    EXPECT_EQ(TransMigrationFeatherPart(angel, {1, 1, 1}), "18_05_02");
    EXPECT_EQ(TransMigrationHeadPart(angel, {1, 0, 0}), "05_17_00");
    const TransMigrationLists devil = BuildTransMigrationLists(table, 2, 0, 100);
    // The devil sections hold no rows, so the default look is all there is to choose.
    EXPECT_EQ(devil.list1, (std::vector<PrivilegeOption>{{"21_00_00", 0}}));
    EXPECT_TRUE(BuildTransMigrationLists(table, 3, 0, 100).list1.empty()) << "the DEM race has none";

    struct WrapCase {
        int32_t index, delta, size, expected;
    };
    // A step past either end comes round to the other: 0 - 1 in a list of 3 gives 2, and 10 + 1 in
    // a list of 11 gives 0. An empty list gives 0 instead of an index outside it.
    for (const WrapCase& c : {WrapCase{0, -1, 3, 2}, WrapCase{2, 1, 3, 0}, WrapCase{10, 1, 11, 0}, WrapCase{0, 1, 0, 0}})
        EXPECT_EQ(WrapTransMigrationIndex(c.index, c.delta, c.size), c.expected);
}

// In choosing mode the lists show rewards above the own level, so being listed is not being
// allowed. These checks look up the level of the chosen reward again, against the level passed to
// them.
TEST(TransMigrationModel, OkAndTheItemButtonWaitForTheLevel) {
    const TalewindRewardTable table = MigrationRewards();
    const TransMigrationLists human = BuildTransMigrationLists(table, 0, 0, 100);
    struct Case {
        int32_t level, index1;
        bool ok;
    };
    // Index 2 is the privilege of level 105: refused at 104, allowed at 105. Index 0, nothing
    // chosen, is allowed as well.
    for (const Case& c : {Case{100, 0, true}, Case{100, 1, true}, Case{104, 2, false}, Case{105, 2, true}})
        EXPECT_EQ(TransMigrationChoiceAllowed(table, human, 0, c.level, {c.index1, 0, 0}), c.ok) << c.level << " " << c.index1;
    // The item at index 1 is left out of the sent choice; an item is claimed by a record of its
    // own.
    EXPECT_EQ(TransMigrationSentIds(human, 0, {2, 1, 0}), (std::array<int32_t, 3>{2, 0, 0})) << "humans send 0, 0";
    EXPECT_FALSE(TransMigrationItemAllowed(table, human, 100, {0, 0, 0}, {})) << "no item chosen";
    EXPECT_TRUE(TransMigrationItemAllowed(table, human, 100, {0, 1, 0}, {}));
    // The claimed list holds reward ids, so it is 3 that blocks the button and not the item number
    // 6651.
    EXPECT_FALSE(TransMigrationItemAllowed(table, human, 100, {0, 1, 0}, {3})) << "already claimed";
    EXPECT_FALSE(TransMigrationItemAllowed(table, human, 107, {0, 2, 0}, {})) << "locked below 108";
    const TransMigrationLists angel = BuildTransMigrationLists(table, 1, 0, 100);
    // One locked part refuses the whole choice, even though the head and the feathers are open
    // from level 100.
    EXPECT_FALSE(TransMigrationChoiceAllowed(table, angel, 1, 105, {1, 1, 1})) << "the colour needs 106";
    EXPECT_TRUE(TransMigrationChoiceAllowed(table, angel, 1, 106, {1, 1, 1}));
    // The choice holds places in the lists; what is sent are the reward ids found there, 5, 6 and
    // 7.
    EXPECT_EQ(TransMigrationSentIds(angel, 1, {1, 1, 1}), (std::array<int32_t, 3>{5, 6, 7}));

    EXPECT_EQ(TransMigrationNextLines(table, 0, 104), (std::vector<std::u16string>{LookupTextF("GAME_HUM_PRIVILEGE_%d", 2)}))
        << "the level-105 privilege, by its place in its section";
    const uint8_t bytes[] = {3, 0, 0xFF, 9};
    // 0 and 0xFF are both empty places and are skipped, wherever they stand among the owned ids.
    EXPECT_EQ(TransMigrationOwnedRewards(bytes, 4), (std::vector<int32_t>{3, 9}));
}

// Puts the small reward table in place of the shared one and sets the own player to level 100. The
// tests send the realm's answers themselves through the peer, so they decide when an answer comes.
class TransMigrationTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        // Taken before the shared table is overwritten, since TearDown puts this copy back.
        saved_ = GetTalewindRewardTable();
        GetTalewindRewardTable() = MigrationRewards();
        // The experience needed to reach a level, by that level: 5,000 for 101 and 9,000 for 102.
        GetTalewindRewardExpTable() = {{101, 5000}, {102, 9000}};
        GetOwnPlayerInfo().base.transmigrationValue = 100;
        GetOwnPlayerInfo().transmigrationLevel = 100;
    }
    void TearDown() override {
        // Closed before the tables change back, so that no open window is left with choices from a
        // table that is gone.
        CloseTransMigrationWindows();
        GetTalewindRewardTable() = saved_;
        GetTalewindRewardExpTable().clear();
        CharacterWindowsTest::TearDown();
    }
    static std::u16string Text(const vanta::CCtrlBase& c) {
        // A control without text may answer null, and a string must not be built from a null
        // pointer.
        const char16_t* t = c.GetText();
        return t != nullptr ? t : u"";
    }
    realm::TransMigrationKeeper keeper_;
    TalewindRewardTable saved_;
};

// Goes through the choosing view once: opened by the realm's record, an item claimed and granted,
// then the privilege sent. The checks between the steps show which button the present choice
// allows.
TEST_F(TransMigrationTest, TheRealmsViewIsChosenInAndAnswered) {
    ASSERT_TRUE(connection_.Peer().Send(keeper_.OpenRecord()));
    ASSERT_TRUE(PollUntil([] { return IsTransMigrationViewWndOpen(); }));
    CTransMigrationViewWnd& view = CTransMigrationViewWnd::Instance();
    EXPECT_EQ(view.Mode(), 0);
    EXPECT_EQ(view.Level(), 100);
    // Index 0 shows the text numbered 0, the one for no privilege.
    EXPECT_EQ(Text(view.ValueText(0)), LookupTextF("GAME_HUM_PRIVILEGE_%d", 0));
    EXPECT_TRUE(view.NextButton(0).IsEnabled());
    EXPECT_TRUE(view.OkButton().IsEnabled()) << "nothing chosen is allowed";
    EXPECT_FALSE(view.ItemButton().IsEnabled());

    // The privilege of level 105 locks OK; the next one (wrapping) frees it.
    PressButton(view, kTransMigrationNextFirstId);
    PressButton(view, kTransMigrationNextFirstId);
    EXPECT_EQ(view.Choice().index1, 2);
    EXPECT_FALSE(view.OkButton().IsEnabled());
    // This button steps back, from index 2 to 1, the privilege of level 100; the 1 sent at the end
    // is this choice. A list has a pair of buttons, forward and back, so + 2 below is the forward
    // button of the second list.
    PressButton(view, kTransMigrationNextFirstId + 1);
    EXPECT_TRUE(view.OkButton().IsEnabled());

    // The first item is claimed (7903), the realm grants it (7904): owned.
    PressButton(view, kTransMigrationNextFirstId + 2);
    EXPECT_TRUE(view.ItemButton().IsEnabled());
    PressButton(view, kTransMigrationItemId);
    const std::vector<uint8_t>* claim = connection_.AwaitAnswer(7903);
    ASSERT_NE(claim, nullptr);
    // The two-byte message number comes first, then the reward id in one byte and the item number
    // in four bytes, highest first.
    EXPECT_EQ((*claim)[2], 3);
    EXPECT_EQ(game_peer_test::Be32(*claim, 3), 6651u);
    // The test answers in the realm's place: 0 for success, then the same reward id and item
    // number as in the claim.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(7904).U8(0).U8(3).U32(6651).Record()));
    ASSERT_TRUE(PollUntil([&view] { return !view.OwnedRewards().empty(); }));
    // The item is still the chosen one; the button is off because reward 3 now stands among the
    // owned ones.
    EXPECT_FALSE(view.ItemButton().IsEnabled()) << "an owned item is not claimed twice";

    // OK asks first; its OK sends the choice (privilege 1; 0, 0) and closes the view.
    PressButton(view, kTransMigrationOkId);
    ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "OK asks first";
    hand_->Click(test_hand::NewestMsgBoxButton());
    const std::vector<uint8_t>* chosen = connection_.AwaitAnswer(7902);
    ASSERT_NE(chosen, nullptr);
    // The first two bytes are the message number. The item claimed above is not repeated here: a
    // human's second and third ids stay 0.
    EXPECT_EQ(std::vector<uint8_t>(chosen->begin() + 2, chosen->end()), (std::vector<uint8_t>{1, 0, 0}));
    // The view closes on sending, without waiting for an answer from the realm.
    EXPECT_FALSE(IsTransMigrationViewWndOpen());
}

TEST_F(TransMigrationTest, AWheelTurnOverTheViewZoomsItsPreview) {
    OpenTransMigrationViewWnd(0, 100);
    CTransMigrationViewWnd& view = CTransMigrationViewWnd::Instance();
    ASSERT_TRUE(view.IsCreated());
    CCamera& camera = CTransMigrationViewWnd::GetPreviewCamera();
    const float start = camera.GetZoom();
    // The zoom step is scaled by the frame time, so the test fixes it: 5 x 0.02 = 0.1 for one
    // notch.
    SetFrameDeltaTime(0.02f);
    hand_->Wheel(view, -1);
    EXPECT_NEAR(camera.GetZoom(), start - 0.1f, 1e-5f) << "a notch toward the player: 5 x the frame time closer";
    // Two notches the other way add 0.2 to start - 0.1, which ends at start + 0.1. The comparison
    // allows for rounding in the float sums.
    hand_->Wheel(view, 2);
    EXPECT_NEAR(camera.GetZoom(), start + 0.1f, 1e-5f);
    // The frame time is shared by the whole program, so it does not stay at the value set for this
    // test.
    SetFrameDeltaTime(0.0f);
}

// A right drag in the view turns its figure through the input, not the
// field's camera; the release gives the button back to the field.
TEST_F(TransMigrationTest, ARightDragTurnsTheViewsFigureNotTheField) {
    OpenTransMigrationViewWnd(0, 100);
    CTransMigrationViewWnd& view = CTransMigrationViewWnd::Instance();
    ASSERT_TRUE(view.IsCreated());
    CCamera& camera = CTransMigrationViewWnd::GetPreviewCamera();
    vanta::Rect r;
    view.GetRect(&r);
    // The middle of the view, given relative to the view itself, hence from its width and height
    // and not from its position.
    hand_->Press(test_hand::At(view, platform::Point{r.Width() / 2, r.Height() / 2}), test_hand::Button::kRight);
    EXPECT_EQ(GetGameInputState().windowModelDragging, 1) << "the field's camera is not dragged along";
    // The input finds the camera to turn by the window the drag began in; after the release that
    // window no longer has one.
    EXPECT_EQ(FindPreviewDragCamera(&view), &camera) << "the input turns the view's camera";
    hand_->Release(test_hand::Button::kRight);
    EXPECT_EQ(GetGameInputState().windowModelDragging, 0);
    EXPECT_EQ(FindPreviewDragCamera(&view), nullptr);
}

TEST_F(TransMigrationTest, TheAddWindowAsksForTheNextLevel) {
    // One short of the 5,000 that level 101 needs, to show the shortage mark and the locked OK
    // together.
    GetAnotherTalewindBook().experiencePool = 4999;
    if (CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara()) me->SetInUseMode(1);
    OpenTransMigrationViewWnd(0, 100);
    PressButton(CTransMigrationViewWnd::Instance(), kTransMigrationPrivilegeId);
    ASSERT_TRUE(IsTransMigrationAddWndOpen());
    CTransMigrationAddWnd& add = CTransMigrationAddWnd::Instance();
    EXPECT_EQ(Text(add.NowExp()), u"4,999");
    EXPECT_EQ(Text(add.NextExp()), u"5,000");
    EXPECT_TRUE(add.Low().IsVisible());
    EXPECT_FALSE(add.OkButton().IsEnabled());

    // Experience equal to the next level's frees OK; its answer raises the level.
    GetAnotherTalewindBook().experiencePool = 5000;
    // The pool was changed directly, without a record, so the open window has to be told to read
    // it again.
    RefreshTransMigrationAddWnd();
    EXPECT_FALSE(add.Low().IsVisible());
    // The exact amount is enough; the comparison lets equal values through.
    ASSERT_TRUE(add.OkButton().IsEnabled());
    PressButton(add, kIdOk);
    ASSERT_NE(connection_.AwaitAnswer(7905), nullptr);
    // The answer holds the result 0 and the new level 101, but no experience. The client itself
    // takes the level's cost off the pool, 5,000 - 5,000 = 0.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(7906).U8(0).U8(101).Record()));
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().transmigrationLevel == 101; }));
    // The view behind the add window follows the new level too, so its locks are judged at 101
    // from here on.
    EXPECT_EQ(CTransMigrationViewWnd::Instance().Level(), 101);
    EXPECT_TRUE(IsTransMigrationAddWndOpen()) << "it stays for the next level";
    EXPECT_EQ(GetAnotherTalewindBook().experiencePool, 0) << "level 101 took its 5,000";
    EXPECT_EQ(Text(add.NowExp()), u"0");
    // The window now asks for level 102, and with an empty pool OK is locked again.
    EXPECT_EQ(Text(add.NextExp()), u"9,000");
    EXPECT_FALSE(add.OkButton().IsEnabled());
}

// The motion button's motion cuts in even where the playing one outranks it.
TEST_F(TransMigrationTest, TheMotionButtonPlaysItsMotionWhateverThePlayingOnesPriority) {
    OpenTransMigrationViewWnd(0, 100);
    ASSERT_TRUE(IsTransMigrationViewWndOpen());
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    auto* chara = dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(kTransMigrationPreviewCharaId));
    ASSERT_NE(chara, nullptr);
    // A motion still playing on the figure, at priority 0; every other at 9.
    dxMotionChannel& body = chara->GetModel()->channels[0];
    // The channel takes ownership of the new object. With a motion present and not marked as
    // ended, the figure counts as still playing.
    body.motion.Reset(new dxMotionCacheObj);
    body.ended = false;
    const int32_t playing = chara->GetMotion();
    std::string info;
    // A row carries no number of its own, so its place in the text stands for the motion: row m is
    // motion m. The lower value outranks the higher, so by priority alone none of the others could
    // cut in.
    for (int32_t m = 1; m <= 34; ++m) info += m == playing ? "x,0\r\n" : "x,9\r\n";
    manager->MngTables().LoadMotionInfo(info.data(), info.size());
    // With the figure's own force switched off, a change of motion can only come from the way the
    // button plays it.
    chara->SetForceMotion(false);
    PressButton(CTransMigrationViewWnd::Instance(), kTransMigrationMotionId);
    EXPECT_NE(chara->GetMotion(), playing) << "the next motion of the table plays";
    // The motion table belongs to the shared manager and is emptied again; the channel then lets
    // go of the object put in above.
    manager->MngTables().LoadMotionInfo(nullptr, 0);
    body.Reset();
}

// An angel's figure wears the own equipment under its chosen head and
// feathers: the looks are put on as the view opens and stay through the
// steps of the head, feather and colour lists.
TEST_F(TransMigrationTest, AnAngelsFigureWearsTheOwnEquipmentUnderItsHeadAndFeathers) {
    // The item table must be loaded before the equipment records arrive, as the sword's look is
    // read from its master record.
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "item.csv") {
            ASSERT_TRUE(CItemContainer::Instance().Load(text.data(), text.size(), 932));
        } else if (name == "itempict.csv") {
            CPictContainer::Instance().Load(text.data(), text.size(), 65001, 0);
        }
    }
    for (const std::vector<uint8_t>& record : realm::OwnEquipmentRecords()) ASSERT_TRUE(connection_.Peer().Send(record));
    // Waits until the sword, item 5002, is in slot 14: the view copies the equipment onto the
    // figure when it opens, so it must be worn by then.
    ASSERT_TRUE(PollUntil([] {
        const ItemRecord* hand = CItemManager::Instance().GetEquipSlot(14);
        return hand != nullptr && hand->ItemId == 5002;
    }));
    // The sword's look (the master record's look value) is its picture.
    auto* sword = const_cast<ItemMasterRecord*>(CItemContainer::Instance().Find(5002));
    ASSERT_NE(sword, nullptr);
    // The master record is shared by the whole program; its look is kept here and put back at the
    // end.
    const int32_t look = sword->modelNo;
    sword->modelNo = 5002;
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    ASSERT_NE(me, nullptr);
    // Set before opening, because the view takes the race, and with it the lists and the default
    // head and feathers, as it opens.
    me->GetBaseInfo().race = 1;
    // Level 110 is above the 106 the colour needs, so the last check finds OK enabled.
    OpenTransMigrationViewWnd(0, 110);
    CTransMigrationViewWnd& view = CTransMigrationViewWnd::Instance();
    ASSERT_TRUE(view.IsCreated());
    ASSERT_EQ(view.Race(), 1);
    const auto* figure =
        dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowCharaById(kTransMigrationPreviewCharaId));
    ASSERT_NE(figure, nullptr);
    // Equipment is compared by its picture number, in part 8. Head and feathers go by name, in
    // parts 2 and 14, and so do not overwrite it.
    EXPECT_EQ(figure->GetPartId(8), 5002u) << "the sword's picture is on the figure";
    EXPECT_EQ(figure->GetPartName(2), "05_16_00");
    EXPECT_EQ(figure->GetPartName(14), "18_03_00");
    PressButton(view, kTransMigrationNextFirstId);      // the head of level 100
    PressButton(view, kTransMigrationNextFirstId + 4);  // the colour of level 106
    EXPECT_EQ(figure->GetPartName(2), "05_17_00");
    // The feather list was not touched: 18_03 stays and the colour's 02 takes the place of 00.
    EXPECT_EQ(figure->GetPartName(14), "18_03_02");
    EXPECT_EQ(figure->GetPartId(8), 5002u) << "the steps keep the equipment";
    EXPECT_TRUE(view.OkButton().IsEnabled());
    sword->modelNo = look;
}

// The list of what the next level brings stands on the default frame,
// 4 px round the list, as the desktop paints the window.
TEST_F(TransMigrationTest, TheAddWindowsListStandsOnTheDefaultFrame) {
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root_.string(), &error)) << error;
    LoadUiSprites(true);
    const ImageProvider images = GetImageProvider();
    // The provider has to be in place before the frame images are loaded, since they are fetched
    // through it. The same order is kept when the earlier provider is put back at the end.
    vanta::SetImageProvider(ProvideUiImage);
    vanta::LoadFrameImageSets();
    if (CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara()) me->SetInUseMode(1);
    OpenTransMigrationViewWnd(0, 100);
    PressButton(CTransMigrationViewWnd::Instance(), kTransMigrationPrivilegeId);
    ASSERT_TRUE(IsTransMigrationAddWndOpen());
    CTransMigrationAddWnd& add = CTransMigrationAddWnd::Instance();
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    add.Paint();
    list.End();
    const vanta::Rect rows = add.List().GetAbsRect();
    bool corner = false;
    for (const vanta::DrawCommand2D& c : list.Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            // The width limit keeps a large quad, such as a background starting at the same point,
            // from passing as the corner. The positions are whole pixels, so comparing floats for
            // equality is exact.
            corner |= q.x == static_cast<float>(rows.left - 4) && q.y == static_cast<float>(rows.top - 4) && q.width < 20;
        }
    }
    EXPECT_TRUE(corner) << "the frame's top-left corner, 4 px out of the list";
    // The window goes before the images it paints with, and the sprite pages are freed last, once
    // the frame no longer takes its images from them.
    CloseTransMigrationWindows();
    vanta::SetImageProvider(images);
    vanta::LoadFrameImageSets();
    FreeUiSprites();
}

}  // namespace
