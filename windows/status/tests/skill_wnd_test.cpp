// The skill window on the real road: the realm's game peer hands over the
// character's skill table and points, the handlers fill the own player, the
// window opened by its routine lists them, a row's learn button asks for a
// confirmation whose OK sends the learn request the peer reads, and the
// peer's answer shows the skill learned. The skill information window opens
// from a row icon's right click with the record's texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_values.h"
#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "data/another_tables.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "game/tests/game_fixture.h"
#include "platform/window/messages.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/effect_samples.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_skills.h"
#include "tools/realm/record_lists.h"
#include "chara/own_player_info.h"
#include "tools/skill_samples.h"
#include "ui/framework/skill_info_opener.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/window_actions.h"
#include "windows/status/skill_info_wnd.h"
#include "windows/status/skill_targets.h"
#include "windows/status/skill_wnd.h"
#include "windows/status/status_windows.h"
#include "windows/status/tests/status_samples_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::PollUntil;

constexpr uint32_t kSkillOwnObjectId = 5001;

class SkillWndTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        const std::string texts = tools::SkillSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        BuildSkillTargetTexts();
        const std::vector<uint8_t> table = tools::SampleSkillEffectTable();
        std::vector<SkillEffectRecord> records;
        ASSERT_TRUE(ParseSkillEffectTable(table, &records));
        SetSkillEffectRecords(std::move(records));
        const std::string another = "1,10,First,20,Second\r\n";
        ASSERT_TRUE(CAnotherSkillInfoContainer::Instance().Load(another.data(), another.size()));
        WriteIcons(kIconSkillArchive, {"SI_0001.TGA", "SI_0002.TGA", "SI_0003.TGA", "SI_0030.TGA", "SI_0100.TGA"});
        ResetStatusWindows();
        ResetOwnPlayerValues();
        InitGameTasks();
        realm::EnteringCharacter chara;
        chara.objectId = kSkillOwnObjectId;
        ASSERT_NO_FATAL_FAILURE(status_road_test::EnterOwnCharacter(chara));
        for (const std::vector<uint8_t>& r : realm::GamePeer::OwnStatusRecords(chara)) {
            ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size()));
        }
        ASSERT_NO_FATAL_FAILURE(status_road_test::ConnectPeer(connection_));
    }
    void TearDown() override {
        CloseSkillMsgBox();
        CloseSkillInfoWnd();
        CloseAnotherSkillInfoWnd();
        CloseSkillWnd();
        // The window keeps its place, sizes and chosen levels for the process.
        CSkillWnd& w = CSkillWnd::Instance();
        w.px = w.py = w.gridCx = w.gridCy = w.listCx = w.listCy = -1;
        w.selectedLevels.clear();
        w.knownLevels.clear();
        w.SetStyleForOpen(2);
        GetOwnPlayerInfo().base.jobId = 0;
        GetOwnPlayerInfo().base.dualJobId = 0;
        connection_.Close();
        ReleaseMyPlayer();
        KillRootTask();
        ResetStatusWindows();
        SetSkillEffectRecords({});
        GetTextTable().Clear();
        IconTest::TearDown();
    }
    // The skill table and the points from the peer, through the handlers.
    void HandOverSkills() {
        for (const std::vector<uint8_t>& r : realm::OwnSkills().EntryRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return GetOwnPlayerValues().skillPoints[0] == 7; }));
    }
    static int32_t RowOf(int32_t skillId) {
        CSkillWnd& w = CSkillWnd::Instance();
        for (int32_t r = 0; r < w.VisibleRows(); ++r) {
            if (w.Row(r).entry.skillId == skillId) return r;
        }
        return -1;
    }

    game_peer_test::GamePeerConnection connection_;
};

TEST_F(SkillWndTest, TheRealmsSkillsAreListedLearnedThenLearnableThenNotYet) {
    HandOverSkills();
    ASSERT_TRUE(RunWindowAction("ToggleSkillWnd"));
    CSkillWnd& w = CSkillWnd::Instance();
    ASSERT_TRUE(IsSkillWndOpen());
    EXPECT_EQ(w.Style(), 2) << "the list layout by default";
    EXPECT_EQ(w.Tabs().count, 2) << "a novice has the basic and the common table";
    ASSERT_EQ(w.Entries().size(), 5u);
    const int32_t order[5] = {1, 30, 100, 2, 3};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(w.Entries()[static_cast<size_t>(i)].skillId, order[i]) << i;
    ASSERT_GE(w.VisibleRows(), 5);
    const SkillListRow& slash = w.Row(0);
    EXPECT_EQ(std::u16string(slash.name.GetText()), u"Slash");
    EXPECT_EQ(std::u16string(slash.level.GetText()), u"2");
    EXPECT_TRUE(slash.increase.IsVisible()) << "a learned level of 2 can be chosen";
    EXPECT_TRUE(slash.raise.IsVisible() && slash.raise.IsEnabled()) << "points left to raise it";
    EXPECT_TRUE(slash.icon.HasPicture());
    const SkillListRow& step = w.Row(3);
    EXPECT_FALSE(step.level.IsVisible()) << "not learned";
    EXPECT_TRUE(step.raise.IsVisible() && step.raise.IsEnabled()) << "learnable with three thirds";
    EXPECT_FALSE(w.Row(4).raise.IsVisible()) << "Guard needs level 20";
    EXPECT_EQ(std::u16string(w.PointsText().GetText()), u"2") << "seven thirds";
    EXPECT_EQ(std::u16string(w.CountText().GetText()), u"3 / 40");

    // The level chosen for Slash goes down and stays across a rebuild.
    hand_->Click(test_hand::ControlById(w, kSkillWndFirstRowId + 1));
    EXPECT_EQ(w.Row(0).icon.badgeValue, 1);
    w.BuildSkillList();
    EXPECT_EQ(w.Row(0).entry.selectedLevel, 1);

    // The grid shows the three learned skills only.
    const int32_t right = w.GetAbsRect().right;
    w.ToggleSkillWndStyle();
    EXPECT_EQ(w.Style(), 1);
    int32_t shown = 0;
    for (int32_t i = 0; i < kSkillWndGridIcons; ++i) shown += w.GridIcon(i).IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(w.GetAbsRect().right, right) << "the switch keeps the right edge";
    w.ToggleSkillWndStyle();
    EXPECT_EQ(w.Style(), 2);
    EXPECT_EQ(w.GetAbsRect().right, right);
}

TEST_F(SkillWndTest, LearningAsksFirstSendsOnOkAndTheAnswerShowsTheSkillLearned) {
    HandOverSkills();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_skill"));
    CSkillWnd& w = CSkillWnd::Instance();
    const int32_t row = RowOf(2);
    ASSERT_GE(row, 0);
    hand_->Click(test_hand::ControlById(w, kSkillWndFirstRowId + 3 * row + 2));
    CSkillMsgBox* box = GetSkillMsgBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Learn Quick Step?");
    EXPECT_EQ(box->kind, 1);
    hand_->Click(test_hand::ControlById(w, kSkillWndFirstRowId + 3 * row + 2));
    EXPECT_EQ(GetSkillMsgBox(), box) << "one confirmation at a time";
    hand_->Click(box->okButton);
    EXPECT_EQ(GetSkillMsgBox(), nullptr);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(551);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be16(*sent, 2), 2) << "Quick Step";
    // The peer's table and points arrive; the row shows level 1.
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerValues().skillPoints[0] == 4; }));
    const int32_t learned = RowOf(2);
    ASSERT_GE(learned, 0);
    EXPECT_EQ(w.Row(learned).entry.learnedLevel, 1);
    EXPECT_EQ(std::u16string(w.Row(learned).level.GetText()), u"1");
    EXPECT_EQ(std::u16string(w.PointsText().GetText()), u"1");

    // Raising Slash: a level-up box names the level asked for.
    // The realm's answer shows a modal notice: its OK first.
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_TRUE(GetOpenMsgBoxes().back()->IsModal());
    hand_->Click(test_hand::NewestMsgBoxButton());
    hand_->CheckReach(true);
    hand_->Click(test_hand::ControlById(w, kSkillWndFirstRowId + 2));
    ASSERT_NE(GetSkillMsgBox(), nullptr);
    EXPECT_EQ(GetSkillMsgBox()->kind, 0);
    EXPECT_EQ(GetSkillMsgBox()->level, 3);
    hand_->Click(GetSkillMsgBox()->okButton);
    sent = connection_.AwaitAnswer(555);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be16(*sent, 2), 1);
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerValues().skillPoints[0] == 3; }));
    EXPECT_EQ(w.Row(0).entry.learnedLevel, 3);
    EXPECT_EQ(w.Row(0).entry.selectedLevel, 3) << "the level asked for is the one shown";
}

TEST_F(SkillWndTest, ARightClickOnARowIconShowsTheSkillsInformation) {
    HandOverSkills();
    ASSERT_TRUE(RunWindowAction("ToggleSkillWnd"));
    SkillListRow& heal = CSkillWnd::Instance().Row(1);
    hand_->RightClick(heal.icon);
    ASSERT_TRUE(IsSkillInfoWndOpen());
    const CSkillInfoWnd& info = CSkillInfoWnd::Instance();
    EXPECT_EQ(info.Name(), u"Heal");
    EXPECT_EQ(std::u16string(info.Static(0).GetText()), u"12");
    EXPECT_FALSE(info.Static(1).IsVisible()) << "no second cost";
    EXPECT_EQ(std::u16string(info.Static(3).GetText()), u"Yourself or one target");
    EXPECT_EQ(std::u16string(info.Static(4).GetText()), u"6");
    EXPECT_EQ(std::u16string(info.Static(5).GetText()), u"Book Staff ");
    EXPECT_EQ(std::u16string(info.Static(6).GetText()), u"3") << "Heal needs base level 3";
    EXPECT_EQ(std::u16string(info.Static(7).GetText()), u"2");
    ASSERT_GE(info.DescLines().size(), 2u);
    EXPECT_EQ(info.DescLines().back(), u"Heals more at each level.");
    // With a joint job the job-level requirement is not shown.
    ASSERT_TRUE(connection_.Peer().Send(realm::PlayerDualJobRecord(0, 41, 0)));
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().base.dualJobId == 41; }));
    hand_->RightClick(test_hand::At(info, platform::Point{100, 100}));  // a right click inside closes it
    ASSERT_FALSE(IsSkillInfoWndOpen());
    hand_->RightClick(heal.icon);
    ASSERT_TRUE(IsSkillInfoWndOpen());
    EXPECT_EQ(std::u16string(info.Static(6).GetText()), u"3");
    EXPECT_FALSE(info.Static(7).IsVisible()) << "the joint job's table decides";

    // Slash belongs to the another-world table: the wider window takes the
    // plain one's place, with the two skills that come with it.
    const vanta::Rect plain = info.GetAbsRect();
    OpenSkillInfoAt(0, 0, FindSkillEffectRecord(1, 2));
    EXPECT_FALSE(IsSkillInfoWndOpen());
    ASSERT_TRUE(IsAnotherSkillInfoWndOpen());
    const CAnotherSkillInfoWnd& another = CAnotherSkillInfoWnd::Instance();
    EXPECT_EQ(another.GetAbsRect().left, plain.left);
    EXPECT_EQ(another.GetAbsRect().top, plain.top);
    EXPECT_TRUE(another.AddedIcon(0).IsVisible());
    EXPECT_EQ(another.AddedIcon(0).tip, u"Cleave\nFirst");
    EXPECT_TRUE(another.AddedIcon(1).IsVisible());
    EXPECT_FALSE(another.AddedIcon(2).IsVisible());
    EXPECT_EQ(std::u16string(another.Static(5).GetText()), u"Short weapons ");
    // A right click inside closes it.
    hand_->RightClick(test_hand::At(CAnotherSkillInfoWnd::Instance(), platform::Point{100, 100}));
    EXPECT_FALSE(IsAnotherSkillInfoWndOpen());
}

// A joint job (the base information's job beside the job, 41 or 42) adds
// the joint-job table's tab and makes the job mode odd; the own player's
// dual job adds its table to a third-tier job. The realm's job change
// carries the job, the joint job and the dual job.
TEST_F(SkillWndTest, AJointJobAndADualJobAddTheirTables) {
    HandOverSkills();
    struct Case {
        int32_t job, jointJob;
        uint16_t dualJob;
        std::vector<int32_t> tables;
        int32_t jobMode;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 5}, 0},
        {0, 41, 0, {0, 4, 5}, 1},
        {17, 42, 0, {0, 1, 2, 6, 4, 5}, 5},
        {17, 0, 3, {0, 1, 2, 6, 7, 5}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job * 100 + c.jointJob);
        ASSERT_TRUE(connection_.Peer().Send(realm::PlayerDualJobRecord(static_cast<uint32_t>(c.job),
                                                                      static_cast<uint32_t>(c.jointJob), c.dualJob)));
        ASSERT_TRUE(PollUntil([&c] {
            return GetOwnPlayerInfo().base.jobId == c.job && GetOwnPlayerInfo().base.dualJobId == c.jointJob &&
                   GetOwnPlayerValues().dualJobIndex == c.dualJob;
        }));
        ToggleSkillWnd();
        ASSERT_TRUE(IsSkillWndOpen());
        CSkillWnd& w = CSkillWnd::Instance();
        std::vector<int32_t> tables;
        for (int32_t t = 0; t < w.Tabs().count; ++t) tables.push_back(w.Tabs().tables[static_cast<size_t>(t)]);
        EXPECT_EQ(tables, c.tables);
        EXPECT_EQ(w.jobMode, c.jobMode);
        CloseSkillWnd();
    }
}

// The bottom line shows the own player's extra points; a skill of the
// another-world book is dimmed in its row while the player is outside the
// book's state.
TEST_F(SkillWndTest, ExtraPointsAndBookSkillsInTheRows) {
    HandOverSkills();
    // Skill 30 is one of page 3's skills.
    const std::string pages = "3,five,0,5,0,11,0,0,0,0,0,0,0,22,0,0,0,0,0,0,0,1,0,44,0,30,0,0,0,0,0,0,0,0,0\n";
    ASSERT_TRUE(CAnotherPageContainer::Instance().Load(pages.data(), pages.size()));
    ASSERT_TRUE(connection_.Peer().Send(realm::ScalarRecord(9120, {{1, 1}, {2, 3}})));
    ASSERT_TRUE(PollUntil([] { return CCharaMngForCli::Get()->GetMyPlayerChara()->GetServerValue() == 3; }));
    GetOwnPlayerValues().skillExtraPoints = 2;
    ASSERT_TRUE(RunWindowAction("ToggleSkillWnd"));
    CSkillWnd& w = CSkillWnd::Instance();
    EXPECT_EQ(std::u16string(w.ExtraPointsText().GetText()), u"2 / 3");
    ASSERT_GE(RowOf(30), 0);
    ASSERT_GE(RowOf(1), 0);
    EXPECT_EQ(w.Row(RowOf(30)).icon.dimmed, 1);
    EXPECT_EQ(w.Row(RowOf(1)).icon.dimmed, 0);
    CAnotherPageContainer::Instance().Clear();
}

// The wheel scrolls the rows while the pointer is over the window, whichever
// of its controls has the focus; beside the window it leaves the list alone.
TEST_F(SkillWndTest, TheWheelScrollsTheRowsOnlyWithThePointerOverTheWindow) {
    HandOverSkills();
    ASSERT_TRUE(RunWindowAction("ToggleSkillWnd"));
    CSkillWnd& w = CSkillWnd::Instance();
    hand_->Resize(w, w.Width(), 203);
    ASSERT_LT(w.VisibleRows(), static_cast<int32_t>(w.Entries().size())) << "a list that can scroll";
    hand_->Click(test_hand::TabOf(w.TabControl(), 0));  // the tabs take the focus
    const vanta::Rect r = w.GetAbsRect();
    const platform::Point beside{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 60};
    hand_->Wheel(beside, -1);
    EXPECT_EQ(w.ScrollBar().position, 0) << "the pointer beside the window";
    EXPECT_EQ(w.Row(0).entry.skillId, w.Entries()[0].skillId);
    hand_->Wheel(test_hand::At(w, platform::Point{100, 100}), -1);
    EXPECT_EQ(w.ScrollBar().position, 1);
    EXPECT_EQ(w.Row(0).entry.skillId, w.Entries()[1].skillId) << "the rows follow";
    hand_->Wheel(test_hand::At(w, platform::Point{100, 100}), 1);
    EXPECT_EQ(w.ScrollBar().position, 0);
    EXPECT_EQ(w.Row(0).entry.skillId, w.Entries()[0].skillId);
}

// A partner put in use lends its skill to the basic table at once, and takes
// it back when it leaves its slot.
TEST_F(SkillWndTest, AnInUsePartnersSkillJoinsAndLeavesTheOpenList) {
    HandOverSkills();
    ASSERT_TRUE(RunWindowAction("ToggleSkillWnd"));
    CSkillWnd& w = CSkillWnd::Instance();
    ASSERT_EQ(w.CurrentTable(), 0);
    auto lists = [&w](int32_t skillId) {
        for (const SkillListEntry& e : w.Entries())
            if (e.skillId == skillId) return true;
        return false;
    };
    // The owl (model 21) lends skill 4242 at level 1.
    const std::string owl = "21,Owl,0,1,0,0,BIRD,6,x,0,STAB" + std::string(31, ',') + "4242\r\n";
    ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(owl.data(), owl.size()));
    game_test::LoadItems({{5, "PARTNER", {{1, "21"}}}});
    ItemRecord item{};
    item.Serial = 900;
    item.ItemId = 5;
    item.Place = kStoreBody;
    ASSERT_NE(CItemManager::Instance().PutItemRecord(item), 0u);
    ASSERT_FALSE(lists(4242));
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    ASSERT_NE(me, nullptr);
    me->SetInUseItem(0, 900);
    EXPECT_TRUE(lists(4242)) << "the partner's skill in the open list";
    me->SetInUseItem(0, 0);
    EXPECT_FALSE(lists(4242)) << "gone with the partner";
    CItemManager::Instance().RemoveItem(900);
    CPartnerTables::Instance().Clear();
}

}  // namespace
