// The dual job window: its rules (skill lists for a job level, the selected
// job, the detail's line breaks, the chosen list), and the road from the
// keeper's dual job message through the job and skill views to the choice
// that the realm reads and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dual_job_tables.h"
#include "effect/skill_records.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/effect_samples.h"
#include "tools/realm/npc_talk.h"
#include "tools/realm/player_records.h"
#include "tools/sample_tables.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tex_font.h"
#include "windows/status/dual_job_wnd.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

// Two tests call the rule functions directly on a hand-filled DualJobState, and the window tests
// send a keeper record through the fixture's connection, wait until the window opens and then work
// it with the simulated hand. The job and skill tables load once per process, but the skill effect
// records are set again on each call because the window fixture empties them in TearDown. Tests
// that need these tables must therefore call this loader first. The window is a single shared
// instance, so it has to be closed between tests.
void LoadDualJobSamples() {
    static bool loaded = false;
    if (!loaded) {
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "dualjob_info.csv") CDualJobInfoContainer::Instance().Load(text.data(), text.size());
            if (name == "dualjob_skill_learn.csv") CDualSkillInfoContainer::Instance().Load(text.data(), text.size());
        }
        loaded = true;
    }
    std::vector<SkillEffectRecord> records;
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but still runs
    // on, without new effect records.
    ASSERT_TRUE(ParseSkillEffectTable(tools::SampleSkillEffectTable(), &records));
    SetSkillEffectRecords(std::move(records));
}

TEST(DualJobModel, SkillListsFollowTheJobLevelAndTheTabsTheJobIds) {
    LoadDualJobSamples();
    std::vector<DualJobEntry> entries = BuildDualJobEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, u"Guardian");
    EXPECT_EQ(entries[0].tabCount, 2);
    EXPECT_EQ(entries[2].tabCount, 1);

    DualJobState state;
    state.mode = 0;
    // Learn mode has no learned level to read, so the lists are built as for job level 1. The
    // shield wall then stands at level 1 of 3, with its next level at job level 3.
    BuildDualJobSkillLists(entries, 0, state);  // level 0 counts as 1 in learn mode
    ASSERT_EQ(entries[0].tabs[0].size(), 2u);
    ASSERT_EQ(entries[0].tabs[1].size(), 1u) << "job 13 ends in 3: the second tab";
    const DualJobSkillRow& wall = entries[0].tabs[0][0];
    EXPECT_EQ(wall.skillId, 40);
    EXPECT_EQ(wall.level, 1);
    EXPECT_EQ(wall.maxLevel, 3);
    EXPECT_EQ(wall.nextJobLevel, 3);
    EXPECT_EQ(entries[0].tabs[0][1].level, 0) << "the taunt needs job level 2";
    EXPECT_EQ(entries[0].tabs[0][1].nextJobLevel, 2);

    state.mode = 1;
    // A pair holds a job id and its job level, and mode 1 takes the level from there. The same
    // entries are built again, so the new rows must replace the old ones: row 0 goes from level 1
    // to 3, and a next job level of 0 means that none follows.
    state.pairs[0] = DualJobPair{1, 6};
    BuildDualJobSkillLists(entries, 0, state);
    EXPECT_EQ(entries[0].tabs[0][0].level, 3);
    EXPECT_EQ(entries[0].tabs[0][0].nextJobLevel, 0) << "no further level in the table";
    // The raising of 0 to 1 belongs to learn mode alone; here a job level of 0 gives skill level
    // 0.
    state.pairs[0].level = 0;
    BuildDualJobSkillLists(entries, 0, state);
    EXPECT_EQ(entries[0].tabs[0][0].level, 0) << "no level in a change mode";

    // The row's values are skill id, level, highest level in the dual job table and next job
    // level; the second argument is the skill's own highest level. Level 0 with a next job level
    // of 2 gives the "not yet" text, a dash and no dragging.
    const DualJobRowLook none = DualJobSkillRowLook(DualJobSkillRow{41, 0, 2, 2}, 2);
    EXPECT_STREQ(none.nextKey, "GAME_DUALJOB_NEXT_NOT");
    EXPECT_EQ(none.colour, 57);
    EXPECT_EQ(none.level, u"-");
    EXPECT_FALSE(none.draggable);
    // The dual job table stops at level 3 while the skill itself goes to 5, which gives the
    // maximum its own colour.
    const DualJobRowLook capped = DualJobSkillRowLook(DualJobSkillRow{40, 3, 3, 0}, 5);
    EXPECT_STREQ(capped.nextKey, "GAME_DUALJOB_NEXT_NONE");
    EXPECT_EQ(capped.maxColour, 10) << "fewer levels than the skill has";
    EXPECT_EQ(DualJobSkillTab(27), 3);
    EXPECT_EQ(DualJobSkillTab(12), 0);
}

TEST(DualJobModel, SelectedJobDetailAndChosenList) {
    LoadDualJobSamples();
    const std::vector<DualJobEntry> entries = BuildDualJobEntries();
    DualJobState state;
    state.mode = 1;
    // Slot 0 stays at its default and does not count as learned, so list rows skip it: row 0 is
    // job 2 (entry 1) and row 1 is job 3 (entry 2).
    state.pairs[1] = DualJobPair{2, 4};
    state.pairs[2] = DualJobPair{3, 1};
    EXPECT_EQ(DualJobSelectedIndex(state, 1, entries), 2) << "the second learned job";
    EXPECT_EQ(DualJobSelectedIndex(state, 5, entries), 5) << "past the learned jobs: the row";
    EXPECT_EQ(DualJobSelectedIndex(state, -1, entries), 1) << "no row: the first learned job";
    // The first learned job is now unknown to the table. The result is -1; the search does not
    // move on to job 3 in the next slot.
    state.pairs[1].jobId = 9;
    EXPECT_EQ(DualJobSelectedIndex(state, -1, entries), -1) << "a job the table does not know";
    state.mode = 0;
    EXPECT_EQ(DualJobSelectedIndex(state, 2, entries), 2);

    const std::u16string longSegment(40, u'a');
    // With three lines a segment before the last is cut after 32 characters, so 40 become 32 and
    // 8, and each $R turns into a line break. The line count decides whether long segments are cut
    // at all, and a count of 0 gives an empty text.
    EXPECT_EQ(WrapDualJobDetail(longSegment + u"$Rshort", 3), std::u16string(32, u'a') + u"\n" + std::u16string(8, u'a') + u"\nshort");
    EXPECT_EQ(WrapDualJobDetail(longSegment + u"$Rshort", 4), longSegment + u"\nshort") << "four lines: no breaking";
    EXPECT_EQ(WrapDualJobDetail(u"x" + longSegment, 2), u"x" + longSegment) << "the last segment stays";
    EXPECT_EQ(WrapDualJobDetail(u"text", 0), u"");

    std::vector<DualJobChoice> chosen;
    for (int32_t id = 1; id <= 10; ++id) EXPECT_EQ(AddDualJobChoice(chosen, id, 1), DualJobChoiceResult::kAdded);
    EXPECT_EQ(AddDualJobChoice(chosen, 11, 1), DualJobChoiceResult::kFull);
    // The list is full here, yet id 4 is removed and not refused: a skill already chosen has to be
    // looked for before the limit of ten is checked.
    EXPECT_EQ(AddDualJobChoice(chosen, 4, 1), DualJobChoiceResult::kRemoved);
    EXPECT_EQ(chosen.size(), 9u);
    EXPECT_EQ(chosen[3].skillId, 5) << "the rest move up";
}

class DualJobWndTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        LoadDualJobSamples();
        WriteIcons(kIconSkillArchive, {"SI_0040.TGA", "SI_0041.TGA", "SI_0042.TGA"});
    }
    // The window closes before the effect records are emptied and before the base fixture is taken
    // down, so it is never open without them.
    void TearDown() override {
        CloseDualJobWnd();
        SetSkillEffectRecords({});
        CharacterWindowsTest::TearDown();
    }
    // What the keeper sends when the player asks about dual jobs.
    std::vector<uint8_t> KeepersDualJobRecord(realm::NpcTalk& keeper) {
        // The talk has to be opened before a choice can be answered, and the answer is the choice
        // constant plus one. The last record of the reply is the dual job message; a reply without
        // records gives an empty vector.
        keeper.OnEventRequest(realm::kTalkNpcId);
        const realm::NpcTalk::Records out = keeper.OnChoiceAnswer(realm::kTalkChoiceDualJob + 1);
        return out.empty() ? std::vector<uint8_t>{} : out.back();
    }
    void PressOk() {
        // Without an open box there is no button to click, so the helper stops here; the calling
        // test still goes on.
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton());
    }
};

TEST_F(DualJobWndTest, TheKeepersMessageOpensTheLearnModeAndOkSendsTheChoice) {
    realm::NpcTalk keeper;
    ASSERT_TRUE(connection_.Peer().Send(KeepersDualJobRecord(keeper)));
    // The record travels over the connection, so the window is waited for and not expected right
    // after Send.
    ASSERT_TRUE(PollUntil([] { return IsDualJobWndOpen(); }));
    CDualJobWnd& window = CDualJobWnd::Instance();
    EXPECT_EQ(std::u16string(window.GetText()), u"Learn a dual job");
    EXPECT_EQ(window.View(), 0);
    ASSERT_EQ(window.JobList().GetCount(), 3);
    EXPECT_EQ(std::u16string(window.JobList().GetItemText(1)), u"Hunter");
    // No row has been clicked yet: the first job is shown by default.
    EXPECT_EQ(std::u16string(window.JobName().GetText()), u"Dual job: Guardian");
    EXPECT_NE(std::u16string(window.Detail().GetText()).find(u"party\nwith a wall of shields.\nTakes"), std::u16string::npos)
        << "the line break of the text";
    EXPECT_TRUE(window.OkButton().IsEnabled());

    // The skill view: two tabs of the Guardian's line, the rows for job level 1.
    hand_->Click(test_hand::TabOf(window.ViewTabs(), 1));
    ASSERT_EQ(window.View(), 1);
    EXPECT_EQ(window.SkillTabs().GetTabCount(), 2);
    EXPECT_TRUE(window.Row(0).IsVisible());
    EXPECT_EQ(std::u16string(window.Row(0).texts[0].GetText()), u"Shield wall");
    EXPECT_EQ(std::u16string(window.Row(0).texts[4].GetText()), u"Next level at job level 3");
    EXPECT_EQ(std::u16string(window.Row(1).texts[1].GetText()), u"-");
    EXPECT_EQ(std::u16string(window.Row(1).texts[4].GetText()), u"Learnable from job level 2");
    EXPECT_FALSE(window.Row(2).IsVisible());

    // A double click chooses; a level-0 row refuses; a second choice of the
    // same skill takes it back; a drop on a chosen place chooses too.
    hand_->DoubleClick(window.Row(0));
    hand_->DoubleClick(window.Row(1));
    ASSERT_EQ(window.Chosen().size(), 1u);
    EXPECT_EQ(window.SelectIcon(0).record->skillId, 40);
    // Skill 40 is already chosen, so this drop takes it back, and the same drag repeated adds it
    // again. The list has no gaps: the skill dropped on place 3 lands in place 0, where the next
    // drag picks it up.
    hand_->Drag(window.Row(0), window.SelectIcon(3));
    EXPECT_TRUE(window.Chosen().empty());
    hand_->Drag(window.Row(0), window.SelectIcon(3));
    EXPECT_EQ(window.Chosen().size(), 1u);
    // A chosen skill dropped among the chosen places stays; dropped on the
    // rows it is taken back.
    hand_->Drag(window.SelectIcon(0), window.SelectIcon(5));
    EXPECT_EQ(window.Chosen().size(), 1u) << "among the chosen places";
    hand_->Drag(window.SelectIcon(0), window.Row(1));
    EXPECT_TRUE(window.Chosen().empty()) << "onto the rows";
    // The drop on the rows emptied the list, so the skill is chosen once more for the message
    // below. Changing the skill tab afterwards does not lose it, as the realm's list at the end
    // shows.
    hand_->DoubleClick(window.Row(0));
    ASSERT_EQ(window.Chosen().size(), 1u);
    hand_->Click(test_hand::TabOf(window.SkillTabs(), 1));
    EXPECT_EQ(std::u16string(window.Row(0).texts[0].GetText()), u"Rally");

    // OK asks first; its OK sends the job and the ten ids.
    PressButton(window, kIdOk);
    EXPECT_TRUE(window.ConfirmShown());
    PressOk();
    // The message leaves only after the box is confirmed. The job id is a big-endian 16-bit value
    // at offset 2.
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8912);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*sent, 2), 1) << "the Guardian";
    // The realm learns it and answers: the window closes and says so.
    ASSERT_TRUE(PollUntil([] { return !IsDualJobWndOpen(); }));
    EXPECT_NE(connection_.AwaitAnswer(8911), nullptr);
    EXPECT_EQ(connection_.Peer().Talk().dualJob, 1);
    // Ten places are sent but one was filled, and the realm ends up with that one id.
    EXPECT_EQ(connection_.Peer().Talk().dualJobSkills, (std::vector<uint16_t>{40}));
}

TEST_F(DualJobWndTest, TheChangeModeListsTheLearnedJobsWithTheCurrentSkillsChosen) {
    realm::NpcTalk keeper;
    // The keeper's record is built from these fields, so they must be set before it is asked.
    keeper.dualJob = 1;
    keeper.dualJobSkills = {40, 42};
    ASSERT_TRUE(connection_.Peer().Send(KeepersDualJobRecord(keeper)));
    ASSERT_TRUE(PollUntil([] { return IsDualJobWndOpen(); }));
    CDualJobWnd& window = CDualJobWnd::Instance();
    EXPECT_EQ(CDualJobWnd::State().mode, 2) << "one learned job: the skill view alone";
    EXPECT_EQ(window.View(), 1);
    EXPECT_EQ(window.ViewTabs().GetTabCount(), 1);
    EXPECT_EQ(std::u16string(window.GetText()), u"Dual job");
    ASSERT_EQ(window.Chosen().size(), 2u);
    // The levels are worked out from the job level; the keeper was given only the ids.
    EXPECT_EQ(window.Chosen()[0], (DualJobChoice{40, 3})) << "three levels reached at job level 5";
    EXPECT_EQ(window.Chosen()[1], (DualJobChoice{42, 1}));
    EXPECT_EQ(CDualJobWnd::State().chosenIds[1], 42);
    // An unused place holds -1.
    EXPECT_EQ(CDualJobWnd::State().chosenIds[2], -1);

    // The eleventh choice is refused with a warning.
    for (int32_t id = 100; id < 108; ++id) window.AddChosen(id, 1);
    EXPECT_EQ(window.Chosen().size(), 10u);
    window.AddChosen(200, 1);
    EXPECT_EQ(window.Chosen().size(), 10u);
    // ConfirmShown is true for this warning as well as for the question before sending, so the
    // test also checks that closing the box sends no choice.
    EXPECT_TRUE(window.ConfirmShown());
    PressOk();
    EXPECT_FALSE(window.ConfirmShown());
    EXPECT_EQ(connection_.AwaitAnswer(8912), nullptr) << "the warning sends nothing";

    // Cancel closes and tells the server.
    PressButton(window, kIdCancel);
    EXPECT_FALSE(IsDualJobWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(8911), nullptr);
}

TEST_F(DualJobWndTest, TheChangeModeWithTwoLearnedJobsShowsThemReadablyAndAClickChangesTheJob) {
    // The client's four font sizes, so that the rows lay out their texts.
    const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
    const int32_t sizes[4] = {10, 12, 14, 16};
    const bool bitmap[4] = {};
    vanta::CreateFontSlots(faces, sizes, bitmap);
    // The destructor also runs when an ASSERT ends the test early. It closes the window while the
    // font slots still exist, which TearDown would do too late.
    struct Fonts {
        ~Fonts() {
            CloseDualJobWnd();
            vanta::DestroyFontSlots();
        }
    } fonts;
    // Guardian at job level 5, Hunter at 3 and current with its skill 42.
    ASSERT_TRUE(connection_.Peer().Send(realm::DualJobInfoRecord(1, {1, 2, 3}, {5, 3, 0}, 2, {42})));
    ASSERT_TRUE(PollUntil([] { return IsDualJobWndOpen(); }));
    CDualJobWnd& window = CDualJobWnd::Instance();
    EXPECT_EQ(CDualJobWnd::State().mode, 1);
    EXPECT_EQ(window.View(), 0);
    vanta::CListBox& list = window.JobList();
    ASSERT_EQ(list.GetCount(), 2) << "the learned jobs only";
    EXPECT_EQ(std::u16string(list.GetItemText(1)), u"Hunter *") << "the current job carries the star";
    for (int32_t row = 0; row < 2; ++row) EXPECT_EQ(list.GetItemColour(row), 0xFFFFFFFFu) << "row " << row << " is drawn";
    EXPECT_EQ(list.GetCurSel(), 1) << "the current job is selected";
    EXPECT_EQ(std::u16string(window.JobLevel().GetText()), u"Job level 3");
    ASSERT_EQ(window.Chosen().size(), 1u) << "its current skill is chosen";
    EXPECT_EQ(window.Chosen()[0].skillId, 42);

    // The player picks the other learned job: its information, no choices.
    hand_->Click(test_hand::ListRow(list, 0));
    EXPECT_EQ(std::u16string(window.JobName().GetText()), u"Dual job: Guardian");
    EXPECT_EQ(std::u16string(window.JobLevel().GetText()), u"Job level 5");
    EXPECT_TRUE(window.Chosen().empty());
    hand_->Click(test_hand::TabOf(window.ViewTabs(), 1));
    ASSERT_EQ(window.View(), 1);
    EXPECT_EQ(std::u16string(window.Row(0).texts[0].GetText()), u"Shield wall");
    EXPECT_EQ(window.Row(0).texts[0].DisplayText(), u"Shield wall") << "the name's line fits its row";
    EXPECT_EQ(std::u16string(window.Row(0).texts[1].GetText()), u"3") << "three levels at job level 5";

    // An error answer leaves the window and its choice with a system line.
    ClearChatLogLines();
    ASSERT_TRUE(connection_.Peer().Send(realm::DualJobChangeResultRecord(1, 0x81)));
    ASSERT_TRUE(PollUntil([] { return !GetChatLogLines().empty(); }));
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"That dual job cannot be learned now.");
    EXPECT_TRUE(IsDualJobWndOpen());
}

}  // namespace
