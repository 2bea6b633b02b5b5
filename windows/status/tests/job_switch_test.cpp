// The job switch windows: the selection rules, and the road from the
// keeper's offer (700) through the row clicks, the caution and the finish
// window to the choice (702) the realm reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect/skill_records.h"
#include "game/player_actions.h"
#include "nmw/pack.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "tools/effect_samples.h"
#include "tools/realm/npc_talk.h"
#include "tools/realm/service_records.h"
#include "tools/realm/social_records.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/status/job_switch.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

// Pure state checks with no window or connection: Start takes the raw offer values, Toggle guards
// the count, and SelectedIds gives the list that is sent.
TEST(JobSwitchModel, SelectionStopsAtTheRequiredCount) {
    JobSwitchState state;
    const uint16_t ids[] = {5, 6, 7};
    const uint8_t levels[] = {3, 0xFF};
    JobSwitchOwnValues own{true, 11, 0x8005, 4};
    // The raw values have their top bit set to show the sign handling: 0xFE reads as 254 - 256 =
    // -2, 0x81 as 129 - 256 = -127, and 0x8005 as 32773 - 65536 = -32763. Three ids come with only
    // two levels, so the last skill must take its level from the default and not from beyond the
    // array.
    state.Start(13, 0xFE, 0x81, 2, ids, levels, 3, 2, own);
    ASSERT_EQ(state.skills.size(), 3u);
    EXPECT_EQ(state.skills[1].level, -1) << "levels are signed bytes";
    EXPECT_EQ(state.skills[2].level, 0) << "a missing level reads 0";
    EXPECT_EQ(state.newJobLevel, -2);
    EXPECT_EQ(state.extra, -127);
    EXPECT_EQ(state.currentBaseLevel, -32763) << "the base level is a 16-bit value";
    EXPECT_EQ(state.newBaseLevel, state.currentBaseLevel);
    EXPECT_EQ(state.currentJobLevel, 4);

    // The marks run {2}, {0, 2}, refused, {0}, {0, 1}. A row that is already marked can be cleared
    // even at the full count, otherwise a player could never change a complete choice.
    EXPECT_TRUE(state.Toggle(2));
    EXPECT_TRUE(state.Toggle(0));
    EXPECT_FALSE(state.Toggle(1)) << "two of two chosen";
    EXPECT_TRUE(state.Toggle(2)) << "unselecting is always possible";
    EXPECT_TRUE(state.Toggle(1));
    EXPECT_FALSE(state.Toggle(3));
    EXPECT_EQ(state.SelectedIds(10), (std::vector<uint16_t>{5, 6})) << "in list order";
    // The argument caps how many ids come back: 10 leaves room for both marks, 1 cuts the list
    // after the first.
    EXPECT_EQ(state.SelectedIds(1), (std::vector<uint16_t>{5}));

    JobSwitchState none;
    none.Start(13, 1, 0, 0, ids, levels, 3, 2, JobSwitchOwnValues{});
    EXPECT_EQ(none.currentJobId, 0) << "no own player";
    EXPECT_FALSE(none.Toggle(0)) << "nothing may be chosen with a count of 0";
}

TEST(JobSwitchModel, MoreThanTenSkillsAreNotSent) {
    // Eleven is the smallest count over the limit. The call answers with -2 instead of sending a
    // shortened list.
    const std::vector<uint16_t> ids(11, 4);
    EXPECT_EQ(SendJobSwitch(1, 0, ids.data(), static_cast<int32_t>(ids.size())), -2);
}

// Runs the windows against the peer of the base fixture, with the sample skill records loaded so
// that rows can show names such as "Slash".
class JobSwitchTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        std::vector<SkillEffectRecord> records;
        // A fatal failure here makes gtest skip the test body, so no test runs against an empty
        // skill table.
        ASSERT_TRUE(ParseSkillEffectTable(tools::SampleSkillEffectTable(), &records));
        SetSkillEffectRecords(std::move(records));
    }
    void TearDown() override {
        // The windows close before the state they show is reset and before the base fixture goes
        // down. State and skill records are reached through global functions, so both are put back
        // to empty to keep marks from leaking into the next test.
        CloseJobSwitchWindows();
        GetJobSwitchState() = JobSwitchState{};
        SetSkillEffectRecords({});
        CharacterWindowsTest::TearDown();
    }
    // The player's click on a row of the selection window.
    void ClickRow(int32_t row) {
        // Rows are 18 px high at a pitch of 20: row 2 spans 230 to 248 and is clicked at (20,
        // 234). The place is computed, not read from the window, so a row that does not exist can
        // be clicked too.
        const vanta::Rect r{16, 190 + 20 * row, 270, 208 + 20 * row};
        hand_->Click(test_hand::At(CJobSwitchWnd::Instance(), platform::Point{r.left + 4, r.top + 4}));
    }
    static std::vector<uint16_t> SentSkills(const std::vector<uint8_t>& record) {
        std::vector<uint16_t> ids(16);
        // In and out value: it goes in as the room for 16 ids and comes back as the number read,
        // to which the vector is then cut. A record that cannot be read gives an empty list, just
        // as one without skills does.
        int capacity = static_cast<int>(ids.size());
        if (nmw_get_u16_array(record.data(), static_cast<int>(record.size()), 10, ids.data(), &capacity) < 0) return {};
        ids.resize(static_cast<size_t>(capacity));
        return ids;
    }
    void Offer() {
        ASSERT_TRUE(connection_.Peer().Send(realm::JobSwitchOfferRecord()));
        // The offer arrives over the connection, so the window opens some time after the send and
        // has to be polled for.
        ASSERT_TRUE(PollUntil([] { return IsJobSwitchWndOpen(); }));
    }
};

TEST_F(JobSwitchTest, TheKeepersOfferIsAnsweredWithTheChosenSkills) {
    Offer();
    CJobSwitchWnd& window = CJobSwitchWnd::Instance();
    EXPECT_EQ(std::u16string(window.GetText()), u"Job switch");
    EXPECT_EQ(std::u16string(window.Row(0).text.GetText()), u"Slash");
    EXPECT_EQ(window.Row(0).level, 2);
    EXPECT_EQ(std::u16string(window.Row(2).text.GetText()), u"Endurance");
    EXPECT_EQ(window.Row(3).rect.Width(), 0) << "no fourth skill: no row to click";
    EXPECT_EQ(GetJobSwitchState().currentBaseLevel, 12) << "the own player's level";
    EXPECT_EQ(GetBusyWindowState(), 15) << "the open offer keeps the player from acting";

    // Two rows chosen; a third is refused; a click below the list does nothing.
    ClickRow(0);
    // With rows 0 and 2 marked the count of two is reached, so row 1 stays unfilled. Row 5 would
    // lie at 290 to 308, where this offer of three skills has nothing to mark.
    ClickRow(2);
    ClickRow(1);
    ClickRow(5);
    EXPECT_EQ(GetJobSwitchState().SelectedCount(), 2);
    EXPECT_NE(window.Row(0).fill, 0u);
    EXPECT_EQ(window.Row(1).fill, 0u);

    // OK: the finish window repeats them; the selection window hides.
    PressButton(window, kIdOk);
    ASSERT_TRUE(IsJobSwitchFinishWndOpen());
    EXPECT_TRUE(window.ForcedHidden());
    CJobSwitchFinishWnd& finish = CJobSwitchFinishWnd::Instance();
    EXPECT_EQ(finish.RowCount(), 2);
    // 155 px are fixed and each chosen skill adds 20, which makes 195 here.
    EXPECT_EQ(finish.Height(), 2 * 20 + 155);
    EXPECT_EQ(std::u16string(finish.Row(1).text.GetText()), u"Endurance");
    EXPECT_EQ(GetBusyWindowState(), 15) << "and so does its confirmation";
    // Its cancel brings the selection back with the marks kept.
    PressButton(finish, kIdCancel);
    EXPECT_FALSE(IsJobSwitchFinishWndOpen());
    EXPECT_FALSE(window.ForcedHidden());
    EXPECT_EQ(GetJobSwitchState().SelectedCount(), 2);
    // This also ensures that the next 702 awaited below is the confirmation and not a leftover of
    // the cancel.
    EXPECT_EQ(connection_.AwaitAnswer(702), nullptr) << "nothing sent yet";

    // Confirmed: (1, 0, ids), then the selection window's close (0, 0).
    PressButton(window, kIdOk);
    PressButton(CJobSwitchFinishWnd::Instance(), kIdOk);
    const std::vector<uint8_t>* confirm = connection_.AwaitAnswer(702);
    ASSERT_NE(confirm, nullptr);
    // The two 32-bit values lie at offsets 2 and 6, and the skill array follows at 10.
    EXPECT_EQ(game_peer_test::Be32(*confirm, 2), 1u);
    EXPECT_EQ(game_peer_test::Be32(*confirm, 6), 0u);
    // Rows 0 and 2 go out as their skill ids, 1 and 100, not as row numbers.
    EXPECT_EQ(SentSkills(*confirm), (std::vector<uint16_t>{1, 100}));
    const std::vector<uint8_t>* closed = connection_.AwaitAnswer(702);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*closed, 2), 0u);
    EXPECT_TRUE(SentSkills(*closed).empty());
    EXPECT_FALSE(IsJobSwitchWndOpen());
    EXPECT_FALSE(IsJobSwitchFinishWndOpen());
    EXPECT_EQ(GetBusyWindowState(), 0);
    // The realm handles the close after the confirmation, so once the close is counted the switch
    // itself has been recorded as well.
    ASSERT_TRUE(PollUntil([this] { return connection_.Peer().Talk().jobSwitchCloses == 1; }));
    EXPECT_TRUE(connection_.Peer().Talk().jobSwitched);
    EXPECT_EQ(connection_.Peer().Talk().jobSwitchSkills, (std::vector<uint16_t>{1, 100}));
}

TEST_F(JobSwitchTest, TooFewSkillsAskFirstAndTheRealmsRefusalIsLogged) {
    Offer();
    CJobSwitchWnd& window = CJobSwitchWnd::Instance();
    ClickRow(1);
    PressButton(window, kIdOk);
    // One skill of two is marked, so OK raises the caution and the finish window has to wait for
    // its answer.
    EXPECT_EQ(window.ConfirmState(), 2);
    EXPECT_FALSE(IsJobSwitchFinishWndOpen());
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Fewer skills are chosen than you may keep. Go on?");
    // Cancel in the caution: back to the selection.
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    // The mark on row 1 survives the cancel, which is why the next OK asks again and the finish
    // window then lists one row.
    EXPECT_FALSE(window.ForcedHidden());
    // OK in the caution: the finish window with the one skill.
    PressButton(window, kIdOk);
    hand_->Click(test_hand::NewestMsgBoxButton());
    ASSERT_TRUE(IsJobSwitchFinishWndOpen());
    EXPECT_EQ(CJobSwitchFinishWnd::Instance().RowCount(), 1);
    // Closing the finish window otherwise ends the hidden selection: (0, 0).
    CJobSwitchFinishWnd::Instance().Destroy();
    // Unlike the cancel button, destroying the finish window does not bring the selection back.
    // The selection has to end with it, or it would stay open but hidden.
    EXPECT_FALSE(IsJobSwitchWndOpen());
    const std::vector<uint8_t>* closed = connection_.AwaitAnswer(702);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*closed, 2), 0u);

    // The realm's refusal (704 -1) is a log line; the windows stay as they are.
    ClearChatLogLines();
    ASSERT_TRUE(connection_.Peer().Send(realm::ValueRecord(704, static_cast<uint32_t>(-1))));
    // The log was emptied before the send, so waiting for the first line is enough to catch the
    // answer.
    ASSERT_TRUE(PollUntil([] { return !GetChatLogLines().empty(); }));
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"The job cannot be switched with those skills.");
}

}  // namespace

namespace {

// The finish window writes the new base and job levels 10 px right of their
// labels (pictures 554 and 555), in the level colour.
TEST_F(JobSwitchTest, TheFinishWindowWritesTheNewLevelsTenPixelsRightOfTheirLabels) {
    // Must live until the painting is done: the checks below measure glyph quads.
    const vanta_test::ScopedHeadlessFontSlots fonts;
    Offer();
    ClickRow(0);
    ClickRow(2);
    PressButton(CJobSwitchWnd::Instance(), kIdOk);
    ASSERT_TRUE(IsJobSwitchFinishWndOpen());
    CJobSwitchFinishWnd& finish = CJobSwitchFinishWnd::Instance();
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // Only what is painted between Begin and End is recorded, and the search below reads that
    // recording.
    list.Begin();
    finish.Paint();
    list.End();
    const vanta::Rect abs = finish.GetAbsRect();
    // The leftmost level-coloured glyph on the labels' line, from the given x on.
    const auto firstGlyphFrom = [&](int32_t x) {
        // Stays huge when no glyph matches. The lower bounds below would accept that, so each is
        // paired with an upper bound that fails.
        float left = 1e9f;
        for (const vanta::DrawCommand2D& c : list.Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                // Keeps quads in the level colour within the 12 px band from 48 to 60 below the
                // window's top. Quads are in screen coordinates, so the window's corner is added
                // here and taken off again in the result.
                if (q.colour != GetTextColor(82) || q.y < static_cast<float>(abs.top + 48) ||
                    q.y >= static_cast<float>(abs.top + 60) || q.x < static_cast<float>(abs.left + x))
                    continue;
                left = std::min(left, q.x);
            }
        }
        return left - static_cast<float>(abs.left);
    };
    // Glyphs may carry a small left bearing; none starts short of the gap.
    EXPECT_GE(firstGlyphFrom(86), 96.0f) << "the base level 10 px right of picture 554 (50..86)";
    // The gap ends at 86 + 10 = 96, which leaves less than 4 px for the bearing. If the base level
    // were not drawn, the search would run on to the job level and fail here.
    EXPECT_LT(firstGlyphFrom(86), 100.0f);
    // Starting at 156 skips the base level's glyphs, so the first hit is the job level, expected
    // from 156 + 10 = 166.
    EXPECT_GE(firstGlyphFrom(156), 166.0f) << "the job level 10 px right of picture 555 (120..156)";
    EXPECT_LT(firstGlyphFrom(156), 170.0f);
}

}  // namespace
