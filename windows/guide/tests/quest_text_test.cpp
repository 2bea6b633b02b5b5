// The quest text rules on the sample quest, target, monster, item and NPC
// tables: the goal lines and their templates, count texts, the reward lines,
// the quest list's rows under the filters and the preview record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "tools/guide_samples.h"
#include "ui/framework/text_color_table.h"
#include "windows/guide/quest_text.h"
#include "windows/guide/tests/quest_sample_tables.h"

namespace {

class QuestTextTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test reads half-loaded
    // tables.
    void SetUp() override {
        texts_ = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        ASSERT_TRUE(quest_test::LoadQuestSampleTables());
    }
    // Quest 3 of the samples: rabbits (3) and a bat (1 to 2) on one field.
    static QuestState Hunt() {
        QuestState q;
        q.questId = 3;
        q.state = kQuestStateRunning;
        // The same index in places, targets and counts belongs to one slot, and a target of 0 is
        // an empty slot. currentCounts is left at its default, and the lines expected from it show
        // nothing defeated yet.
        q.places = {10001000, 0, 0};
        q.targets = {40001, 40002, 0};
        q.leastCounts = {3, 1, 0};
        q.mostCounts = {3, 2, 0};
        return q;
    }
    std::string texts_;
};

TEST_F(QuestTextTest, CountTexts) {
    // With equal bounds the text is what is still to do, 5 - 2 = 3. With a range the bounds stand
    // as they are and the 2 already done is not taken off.
    EXPECT_EQ(QuestCountText(5, 5, 2), u"3");
    EXPECT_EQ(QuestCountText(5, 8, 2), u"5 to 8");
}

TEST_F(QuestTextTest, SubjugationLinesNameTheOpenTargetsAndTheLastTakesTheTemplate) {
    QuestState q = Hunt();
    QuestGoalText goal = BuildQuestGoalText(q);
    EXPECT_EQ(goal.kind, kQuestKindSubjugate);
    EXPECT_EQ(goal.placeLines, 1);
    EXPECT_EQ(goal.main.templ, u"Where: {PLACE}");
    ASSERT_EQ(goal.lines.size(), 2u);
    // The colour and the value sit in the line's fields, while Plain() gives the filled-in text.
    // Only the last line carries the "Defeat" wording of the template.
    EXPECT_EQ(goal.lines[0].text.Plain(), u"Field rabbit x 3");
    EXPECT_EQ(goal.lines[0].text.fields[0].colour, kQuestPersonColour);
    EXPECT_EQ(goal.lines[1].text.Plain(), u"Defeat Cave bat x 1 to 2");
    EXPECT_TRUE(goal.lines[0].button);
    EXPECT_EQ(goal.lines[1].monsterId, 40002);

    // 3 of 3 closes the first target, so its line goes and the bat's moves up to index 0. The
    // counts are changed on the same record, and the goal is built anew each time.
    q.currentCounts = {3, 0, 0};  // the rabbits are done
    goal = BuildQuestGoalText(q);
    ASSERT_EQ(goal.lines.size(), 1u);
    EXPECT_EQ(goal.lines[0].text.Plain(), u"Defeat Cave bat x 1 to 2");

    q.places = {0, 0, 0};
    goal = BuildQuestGoalText(q);
    EXPECT_TRUE(goal.main.Empty()) << "no place line without a place";
    EXPECT_EQ(goal.placeLines, 0);

    // One rabbit done leaves 3 - 1 = 2. The second target keeps its line and its count though its
    // monster is unknown; only the name falls back.
    q.currentCounts = {1, 0, 0};
    q.targets[1] = 49999;  // no monster row
    goal = BuildQuestGoalText(q);
    ASSERT_EQ(goal.lines.size(), 2u);
    EXPECT_EQ(goal.lines[0].text.Plain(), u"Field rabbit x 2");
    EXPECT_EQ(goal.lines[1].text.Plain(), u"Defeat an unknown foe x 1 to 2");
    EXPECT_FALSE(goal.lines[1].button) << "no guide button without a monster row";
}

TEST_F(QuestTextTest, GoalTextByStateAndKind) {
    QuestState q = Hunt();
    q.state = kQuestStateReport;
    QuestGoalText goal = BuildQuestGoalText(q);
    EXPECT_EQ(goal.main.Plain(), u"Report back to the one who asked you.");
    EXPECT_TRUE(goal.lines.empty());
    // Neither state has a goal to show, although the record still holds its targets and places.
    for (uint8_t state : {kQuestStateNone, kQuestStateBackToGiver}) {
        q.state = state;
        goal = BuildQuestGoalText(q);
        EXPECT_TRUE(goal.main.Empty() && goal.lines.empty()) << int(state);
    }
    q.state = kQuestStateRunning;
    // The state is running again here, so the empty result comes from the missing quest row alone.
    q.questId = 777;  // no quest row
    EXPECT_TRUE(BuildQuestGoalText(q).lines.empty());

    QuestState apples;
    apples.questId = 4;
    // A previewed quest gets goal lines just as a running one does. Gathering shows what is held
    // against what is wanted, 1 of 3, where the hunt shows what remains.
    apples.state = kQuestStatePreview;
    apples.targets = {100, 0, 0};
    apples.leastCounts = {3, 0, 0};
    apples.mostCounts = {3, 0, 0};
    apples.currentCounts = {1, 0, 0};
    goal = BuildQuestGoalText(apples);
    ASSERT_EQ(goal.lines.size(), 1u);
    EXPECT_EQ(goal.lines[0].text.Plain(), u"Bring Apple (1 of 3)") << "closing-text option 0";
    EXPECT_EQ(goal.lines[0].itemId, 100);

    QuestState letter;
    letter.questId = 5;
    letter.state = kQuestStateRunning;
    letter.fromNpc = 10000001;
    letter.toNpc = 10000002;
    letter.targets = {5001, 0, 0};
    // mostCounts keeps its default here, and the goods line still reads x 1. The sender's name is
    // expected in the main line and the receiver's in the second.
    letter.leastCounts = {1, 0, 0};
    goal = BuildQuestGoalText(letter);
    EXPECT_EQ(goal.main.fields[1].value, u"Gatekeeper");
    ASSERT_EQ(goal.lines.size(), 1u);
    EXPECT_EQ(goal.lines[0].text.Plain(), u"Goods: Healing potion x 1");
    EXPECT_EQ(goal.second.fields[1].value, u"Merchant");
}

TEST_F(QuestTextTest, RewardLines) {
    QuestState q = Hunt();
    // Experience and gold come from the record. The item and its count of 2 are not set on it, so
    // they have to come from the tables.
    q.expReward = 1200;
    q.goldReward = 300;
    QuestRewardText r = BuildQuestRewardText(q);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].label, u"Experience");
    EXPECT_EQ(r.lines[0].value, u"1,200");
    EXPECT_EQ(r.lines[1].label, u"Gold");
    EXPECT_TRUE(r.item);
    EXPECT_EQ(r.itemId, 5001);
    EXPECT_EQ(r.itemText, u"Healing potion x 2");

    // Quest 4's target row gives experience in tenths of a percent (250).
    QuestState apples;
    apples.questId = 4;
    apples.state = kQuestStateRunning;
    r = BuildQuestRewardText(apples);
    ASSERT_EQ(r.lines.size(), 1u);
    // 250 tenths of a percent are 25 %. The gold is left at its default and gets no line, hence
    // the single line.
    EXPECT_EQ(r.lines[0].value, u"25 %");
    EXPECT_FALSE(r.item) << "quest 4 names no reward item";

    q.state = kQuestStateBackToGiver;
    EXPECT_TRUE(BuildQuestRewardText(q).lines.empty());
    q.state = kQuestStateNone;
    EXPECT_TRUE(BuildQuestRewardText(q).lines.empty());
}

TEST_F(QuestTextTest, ListRowsFollowTheFilterAndTheLevels) {
    std::vector<QuestOffer> offers = {{3, -1}, {777, -1}, {4, -1}, {5, -1}};
    // Filter 0 lets the three known quests through. The builder also writes each offer's row back
    // into offers: quest 3 gets row 0, quest 4 row 1 and quest 5 row 2, while 777 keeps -1.
    std::vector<QuestListRow> rows = BuildQuestListRows(offers, 0, 15);
    ASSERT_EQ(rows.size(), 3u) << "a quest without a row is not listed";
    EXPECT_EQ(rows[0].text, u"Lv 3  Rabbits in the garden");
    EXPECT_EQ(rows[0].colour, GetTextColor(14)) << "12 levels below: grey";
    EXPECT_EQ(rows[1].colour, GetTextColor(7)) << "3 levels below: light yellow";
    EXPECT_EQ(offers[1].row, -1);
    EXPECT_EQ(offers[2].row, 1);
    EXPECT_EQ(QuestIdOfRow(offers, 2), 5);
    EXPECT_EQ(QuestIdOfRow(offers, 3), -1);
    // Offer 777 has row -1 itself, yet asking for row -1 must not find it.
    EXPECT_EQ(QuestIdOfRow(offers, -1), -1);

    // The same offers are used again, so rows written by the first call must be overwritten: quest
    // 3 goes from 0 back to -1 and quest 4 takes row 0.
    rows = BuildQuestListRows(offers, 2, 15);  // gathering only
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].questId, 4);
    EXPECT_EQ(offers[0].row, -1);
    EXPECT_EQ(QuestIdOfRow(offers, 0), 4);

    EXPECT_EQ(QuestLevelColour(10, 4), GetTextColor(0)) << "6 below: white";
    // 1 - 5 is -4, which reads 252 in eight bits, so the quest counts as far below the player and
    // turns grey.
    EXPECT_EQ(QuestLevelColour(1, 5), GetTextColor(14)) << "a higher quest wraps round in 8 bits";
}

TEST_F(QuestTextTest, ThePreviewTakesTheTaskFromTheTablesAndThePointsFromTheRecord) {
    QuestState current;
    current.questPoints = 12;
    current.adjustTime = 5;
    current.keptValue = 9;
    // Only the values the test expects back are set on the current record; places, targets and
    // counts are left unset, so they must come from the tables.
    const QuestState p = BuildQuestPreview(3, current);
    EXPECT_EQ(p.state, kQuestStatePreview);
    EXPECT_EQ(p.clientNpc, 0);
    EXPECT_EQ(p.places[0], 10001000);
    EXPECT_EQ(p.targets[1], 40002);
    EXPECT_EQ(p.leastCounts[1], 1);
    EXPECT_EQ(p.mostCounts[1], 2);
    EXPECT_EQ(p.timeLimit, 30);
    EXPECT_EQ(p.expReward, 120);
    EXPECT_EQ(p.goldReward, 300);
    EXPECT_EQ(p.questPoints, 12);
    EXPECT_EQ(p.keptValue, 9);
    // Without a quest row the preview has no state, but the points of the current record are still
    // carried over.
    const QuestState none = BuildQuestPreview(777, current);
    EXPECT_EQ(none.state, kQuestStateNone);
    EXPECT_EQ(none.questPoints, 12);
}

}  // namespace
