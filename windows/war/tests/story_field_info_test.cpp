// The information window's countdown with the five-minute warning and the
// gimmick rows' texts and colours.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "game/story_unit_state.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_info.h"

namespace {

// Calls the countdown and row functions directly with chosen times and records, so no window or
// desktop is needed. The countdown works from a base time and tick in the shared story field state
// and leaves its warning mark in StoryUnitState. The row functions take a GimmickRow with its
// GimmickRecord and word the count and time through the global text table loaded here. The fixture
// loads that table and resets both states before a test, then clears them after it, so nothing
// carries over.
constexpr char kInfoTexts[] =
    "GAME_STORYFIELDINFO_ADD_MOB,\"%d left\"\n"
    "GAME_STORYFIELDINFO_ADD_TIME,\"%d s\"\n"
    "FONT_3POINT_LEADER,\"...\"\n";

class StoryFieldInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size leaves out the literal's closing null. If the load fails, googletest skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(GetTextTable().Load(kInfoTexts, sizeof kInfoTexts - 1));
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
    }
    void TearDown() override {
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        GetTextTable().Clear();
    }
    // Sets the seconds left at a given millisecond tick; the tests then pass a later tick as the
    // current time.
    static void Base(int32_t seconds, uint32_t tick) {
        GetStoryFieldState().infoCountdownTime = seconds;
        GetStoryFieldState().infoCountdownTick = tick;
    }
};

TEST_F(StoryFieldInfoTest, CountdownAndTheWarning) {
    Base(400, 1000);
    // 12900 ms count as 12 whole seconds: 400 - 12 = 388, shown as 6:28 and still above the
    // warning's 300.
    StoryInfoTime t = UpdateStoryInfoCountdown(1000 + 12900);
    EXPECT_EQ(t.text, u"6:28");
    EXPECT_EQ(t.colour, kStoryInfoTimeColour);
    Base(187, 1000);
    t = UpdateStoryInfoCountdown(1000);
    EXPECT_EQ(t.text, u"3:07");
    EXPECT_EQ(t.colour, kStoryInfoWarningColour);
    EXPECT_TRUE(StoryUnitState::Get().timeWarned);
    Base(86400 + 120, 1000);
    EXPECT_EQ(UpdateStoryInfoCountdown(1000).text, u"2:00") << "days are dropped";
    Base(10, 1000);
    // 59 seconds have passed against a base of 10, and the time stops at zero instead of going
    // negative.
    EXPECT_EQ(UpdateStoryInfoCountdown(60000).text, u"0:00");
    StoryUnitState::Get().fieldEnded = true;
    EXPECT_EQ(UpdateStoryInfoCountdown(60000).colour, kStoryInfoTimeColour) << "the field ended";
}

TEST_F(StoryFieldInfoTest, ADayAndTwoMinutesWarnsAsTheTwoMinutesShown) {
    // The time line drops whole days: what it shows is what the warning reads.
    Base(86400 + 120, 1000);
    const StoryInfoTime t = UpdateStoryInfoCountdown(1000);
    EXPECT_EQ(t.text, u"2:00");
    EXPECT_EQ(t.colour, kStoryInfoWarningColour);
    EXPECT_TRUE(StoryUnitState::Get().timeWarned);
    Base(86400 + 600, 1000);
    // Base changes only time and tick, so the mark from the two-minute call must be cleared for
    // the last check to mean anything.
    StoryUnitState::Get().timeWarned = false;
    EXPECT_EQ(UpdateStoryInfoCountdown(1000).colour, kStoryInfoTimeColour) << "ten minutes shown: no warning";
    EXPECT_FALSE(StoryUnitState::Get().timeWarned);
}

TEST_F(StoryFieldInfoTest, RowTextsAndColours) {
    GimmickRecord g;
    g.name = u"Gate";
    GimmickRow row;
    row.flags = 3;
    row.countA = 2;
    row.countB = 7;
    row.timeLeft = 40;
    // The count is countB - countA, 7 - 2 = 5.
    EXPECT_EQ(StoryInfoRowText(row, g), u"Gate\u30005 left\u300040 s");
    row.flags = 0;
    EXPECT_EQ(StoryInfoRowText(row, g), u"Gate");
    struct Case {
        int32_t section;
        int8_t kind;
        int32_t flags;
        int32_t highlight;
        uint32_t colour;
    };
    // Section 1 keeps its own colour even with the flags and highlight that give red in section 0.
    const Case cases[] = {
        {1, 0, 2, 1, 0xFF0099FF}, {0, 1, 0, 1, 0xFFFFFFFF}, {0, 1, 0, 0, 0xFFBFBFBF},
        {0, 0, 2, 1, 0xFFFF0000}, {0, 0, 1, 1, 0xFFFFC000}, {0, 0, 1, 0, 0xFF0099FF},
    };
    for (const Case& c : cases) {
        row.kind = c.kind;
        row.flags = c.flags;
        g.value68 = c.highlight;
        // The cast prints kind as a number; an int8_t would stream as a character.
        EXPECT_EQ(StoryInfoRowColour(c.section, row, g), c.colour) << c.section << " " << int{c.kind} << " " << c.flags;
    }
}

TEST_F(StoryFieldInfoTest, LongRowsEndWithTheLeader) {
    // The estimate: the name's length (two for a character beyond ASCII)
    // plus 12 per count or time; the text is cut when (available / 10 - 1)
    // is below half of it.
    struct Case {
        const char16_t* name;
        int32_t flags;
        int32_t available;
        const char16_t* text;
    };
    // A cut row keeps one character less than available / 10 - 1, down to none: 130 gives 12 and
    // keeps 11. Tower at 30 shows the half is not rounded down, as 2 is below 2.5.
    const Case cases[] = {
        {u"Gate", 3, 200, u"Gate\u30005 left\u300040 s"},          // 28 against 19: whole
        {u"Gate", 3, 150, u"Gate\u30005 left\u300040 s"},          // 28 against 14 x 2: whole
        {u"Gate", 3, 130, u"Gate\u30005 left..."},                  // 24 < 28: 11 characters
        {u"\u5149\u306E\u9580", 1, 60, u"\u5149\u306E\u9580\u3000..."},  // 6 + 12 against 5 x 2: 4 kept
        {u"Tower", 0, 40, u"Tower"},                                 // 5 against 3 x 2: whole
        {u"Tower", 0, 30, u"T..."},                                  // 5 against 2 x 2: one kept
        {u"Tower", 0, -50, u"..."},                                  // no room at all: the leader alone
    };
    for (const Case& c : cases) {
        GimmickRecord g;
        g.name = c.name;
        GimmickRow row;
        row.flags = c.flags;
        row.countA = 2;
        row.countB = 7;
        row.timeLeft = 40;
        EXPECT_EQ(FitStoryInfoRowText(StoryInfoRowText(row, g), row, g, c.available), c.text) << c.available;
    }
}

}  // namespace
