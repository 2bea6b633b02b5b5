// The skill window's model: the tabs of each kind of job, the entries of a
// table in their three passes, the levels chosen and kept, the gauge, the
// weapon names and the description's wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/my_player.h"
#include "effect/skill_records.h"
#include "windows/status/skill_list_model.h"

namespace {

// Exercises the logic behind a skill list without opening a window: plain inputs go in, and the
// returned tabs, entries, keys or lines are compared. The fixture fills the shared skill records
// before each test and empties them afterwards, because entries are built from a learned-skill
// table matched against those records. Tests that need a table write its slots by hand and pass it
// in through a SkillListInput. Chosen levels live in a separate map that the caller keeps between
// calls.
SkillEffectRecord SkillModelRecord(int16_t id, uint8_t level, uint8_t maxLevel, uint8_t active, uint32_t flags = 0) {
    SkillEffectRecord r;
    r.skillId = id;
    r.key = level;
    r.maxLevel = maxLevel;
    r.active = active;
    r.flags = flags;
    r.name = u"skill";
    return r;
}

class SkillListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four skills get a record for each level from 1 to 5. Skill 3 has a highest level of 3,
        // so a learned level of 3 is already its top although records 4 and 5 exist.
        std::vector<SkillEffectRecord> records;
        for (uint8_t level = 1; level <= 5; ++level) {
            records.push_back(SkillModelRecord(1, level, 5, 1));
            records.push_back(SkillModelRecord(2, level, 5, 1, 0x400));  // level not chosen
            records.push_back(SkillModelRecord(3, level, 3, 1));
            records.push_back(SkillModelRecord(4, level, 5, 1));
        }
        SetSkillEffectRecords(std::move(records));
    }
    // The records are shared beyond this fixture, so they are emptied to keep them from reaching
    // the next test.
    void TearDown() override { SetSkillEffectRecords({}); }

    // table: slot = {id, learned, need base, need job}.
    static void Slot(LearnedSkillTable& t, int table, int slot, uint16_t id, uint8_t learned, uint8_t base, uint8_t job) {
        t.ids[static_cast<size_t>(table)][static_cast<size_t>(slot)] = id;
        t.levels[static_cast<size_t>(table)][static_cast<size_t>(slot)] = learned;
        t.second[static_cast<size_t>(table)][static_cast<size_t>(slot)] = base;
        t.third[static_cast<size_t>(table)][static_cast<size_t>(slot)] = job;
    }
};

TEST_F(SkillListModelTest, TabsFollowTheJobTier) {
    struct Case {
        int32_t job;
        bool dem, joint, dual, book;
        std::vector<int32_t> tables;
    } cases[] = {
        {0, false, false, false, false, {0, 5}},
        {13, false, false, false, false, {0, 1, 3, 5}},     // second tier: its branch and table 3
        {15, false, false, false, false, {0, 2, 3, 5}},     // technical branch
        {17, false, false, false, false, {0, 1, 2, 6, 5}},  // third tier
        {17, false, true, true, true, {0, 1, 2, 6, 7, 8, 4, 5}},
        {120, false, false, false, false, {0, 6, 5}},       // the joker keeps its own tables only
        {0, true, false, false, true, {0, 8}},              // DEM with book pages
    };
    for (const Case& c : cases) {
        // Jobs 0 and 17 each occur twice with different flags, so the trace alone does not tell
        // which of their rows failed.
        SCOPED_TRACE(c.job);
        const SkillTabs tabs = BuildSkillTabs(SkillTabInputOf(c.job, c.dem, c.joint, c.dual, c.book));
        ASSERT_EQ(tabs.count, static_cast<int32_t>(c.tables.size()));
        for (size_t i = 0; i < c.tables.size(); ++i) EXPECT_EQ(tabs.tables[i], c.tables[i]);
        EXPECT_EQ(tabs.pageCount, tabs.count >= 8 ? 2 : 1);
    }
    const SkillTabs eight = BuildSkillTabs(SkillTabInputOf(17, false, true, true, true));
    // A page holds seven tabs, so the eighth table of this job goes alone onto the second page.
    EXPECT_EQ(SkillTabsOnPage(eight, 0), 7);
    EXPECT_EQ(SkillTabsOnPage(eight, 1), 1);
    EXPECT_EQ(SkillListLayoutWidth(5, 0), 340);
    // The expected width is 462 + 17 + 20 = 499.
    EXPECT_EQ(SkillListLayoutWidth(7, 1), 7 * 66 + 17 + 20);
}

TEST_F(SkillListModelTest, EntriesComeLearnedThenLearnableThenNotYetWithTheirButtons) {
    LearnedSkillTable t;
    // Base level 12 is below the 30 needed, and job level 5 is below the 10 needed, so this slot
    // comes last although it is first in the table.
    Slot(t, 0, 0, 4, 0, 30, 10);  // not yet: base level too low
    Slot(t, 0, 1, 1, 2, 1, 1);    // learned
    Slot(t, 0, 2, 3, 0, 5, 2);    // learnable
    Slot(t, 0, 3, 99, 1, 1, 1);   // no record: left out
    Slot(t, 0, 4, 3, 3, 1, 1);    // learned at its highest level
    SkillLevelMap chosen;
    SkillListInput in;
    in.skills = &t;
    in.baseLevel = 12;
    in.jobLevel = 5;
    in.points = 2;
    // Slot order holds within a pass: slots 1 and 4 are learned, then slot 2 is learnable, then
    // slot 0. Skill 3 sits in two slots and gives two entries, since slots are not merged by id.
    const std::vector<SkillListEntry> e = BuildSkillEntries(in, chosen);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].skillId, 1);
    EXPECT_EQ(e[1].skillId, 3);
    EXPECT_EQ(e[1].showRaise, 0) << "at its highest level";
    EXPECT_EQ(e[2].skillId, 3);
    EXPECT_EQ(e[2].learnedLevel, 0);
    EXPECT_EQ(e[3].skillId, 4);
    EXPECT_EQ(e[0].canRaise, 1) << "two thirds raise a learned skill";
    EXPECT_EQ(e[2].canRaise, 0) << "but do not learn one";
    EXPECT_EQ(e[2].showRaise, 1);
    EXPECT_EQ(e[3].showRaise, 0);
    // Points count in thirds, and learning a new skill takes a whole one. The same slot 2 entry
    // that was refused at two thirds is now allowed.
    in.points = 3;
    EXPECT_EQ(BuildSkillEntries(in, chosen)[2].canRaise, 1);
    in.listLayout = false;
    // Slots 1 and 4 remain. Slot 3 is learned too, but its id 99 has no record.
    EXPECT_EQ(BuildSkillEntries(in, chosen).size(), 2u) << "the grid lists learned skills only";
}

TEST_F(SkillListModelTest, SecondTierBranchesSkipTheOtherBranchsTable) {
    LearnedSkillTable t;
    // Both branch tables hold a learned skill, so the job alone decides which one is listed: 13
    // reads table 1 and 15 reads table 2.
    Slot(t, 1, 0, 1, 1, 1, 1);
    Slot(t, 2, 0, 4, 1, 1, 1);
    SkillLevelMap chosen;
    SkillListInput in;
    in.skills = &t;
    in.listLayout = false;
    in.jobId = 13;
    std::vector<SkillListEntry> e = BuildSkillEntries(in, chosen);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].skillId, 1);
    in.jobId = 15;
    e = BuildSkillEntries(in, chosen);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].skillId, 4);
}

TEST_F(SkillListModelTest, ChosenLevelsAreCappedShownAndKept) {
    SkillLevelMap chosen{{1, 5}, {2, 1}};
    std::vector<SkillListEntry> out;
    // The last argument tells whether the level can be chosen. Here the stored 5 exceeds the
    // learned 3, so the entry shows 3 while the map is left alone.
    AddSkillListEntry(out, chosen, true, 1, 3, false, false, true);
    EXPECT_EQ(out.back().selectedLevel, 3) << "shown capped at the learned level";
    EXPECT_EQ(chosen[1], 5) << "the stored choice stays";
    AddSkillListEntry(out, chosen, true, 2, 4, false, false, false);
    EXPECT_EQ(chosen[2], 4) << "a level that cannot be chosen follows the learned one";
    // Skill 7 has no stored choice yet, so the map gains one at the learned level, 2.
    AddSkillListEntry(out, chosen, true, 7, 2, false, false, true);
    EXPECT_EQ(chosen[7], 2);
    AddSkillListEntry(out, chosen, false, 8, 0, false, false, true);
    EXPECT_EQ(out.size(), 3u) << "unlearned skills are not in the grid";

    // A skill that rose keeps its distance below the learned level.
    LearnedSkillTable t;
    Slot(t, 0, 0, 1, 3, 1, 1);
    SkillLevelMap known;
    SkillLevelMap selected{{1, 2}};
    // The known map is still empty, so this first call has no earlier level to compare with and
    // leaves the choice at 2.
    TrackLearnedSkillLevels(t, 0, known, selected);
    EXPECT_EQ(selected[1], 2);
    Slot(t, 0, 0, 1, 5, 1, 1);
    // The learned level went from 3 to 5, so the choice moves up by the same two, from 2 to 4, and
    // stays one below.
    TrackLearnedSkillLevels(t, 0, known, selected);
    EXPECT_EQ(selected[1], 4);
    EXPECT_EQ(known[1], 5);
}

TEST_F(SkillListModelTest, GaugeWeaponsAndJobModes) {
    const struct {
        int32_t thirds, whole;
        // Three thirds make one whole point and the remainder lights the pips: 7 gives two whole
        // and one pip, while 2 gives no whole and both pips.
        bool lit, pip0, pip1;
    } gauges[] = {{0, 0, false, false, false}, {2, 0, false, true, true}, {3, 1, true, false, false}, {7, 2, true, true, false}};
    for (const auto& g : gauges) {
        const SkillPointGauge v = SkillPointsGauge(g.thirds);
        EXPECT_EQ(v.whole, g.whole);
        EXPECT_EQ(v.wholeLit, g.lit);
        EXPECT_EQ(v.pips[0], g.pip0);
        EXPECT_EQ(v.pips[1], g.pip1);
    }
    // An empty mask still yields one key, so the list has a first element to read.
    ASSERT_EQ(SkillWeaponKeys(0).size(), 1u);
    EXPECT_STREQ(SkillWeaponKeys(0)[0], "GAME_SKILL_INFO_W_NONE");
    // The eight bits of 0x383E, when all set, collapse into a single key, and the separate bit
    // 0x80 adds the second after it.
    const std::vector<const char*> all = SkillWeaponKeys(0x383E | 0x80);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[0], "GAME_SKILL_INFO_W_SHORTWEAPON");
    EXPECT_STREQ(all[1], "GAME_SKILL_INFO_W_BOW");
    EXPECT_EQ(SkillWeaponKeys(0x383E & ~0x2u).size(), 7u) << "seven of the eight are listed by name";
    for (uint32_t gun : {0x200u, 0x4000u, 0x8000u}) EXPECT_STREQ(SkillWeaponKeys(gun)[0], "GAME_SKILL_INFO_W_GUN");
    for (uint32_t instrument : {0x10000u, 0x20000u}) {
        EXPECT_STREQ(SkillWeaponKeys(instrument)[0], "GAME_SKILL_INFO_W_INSTRUMENT");
    }
    EXPECT_EQ(SkillJobMode(0, false, false), 0);
    // The flags are the joint job, then the dual job. A joint job gives an odd mode, here 3, and a
    // dual job on the third-tier job 17 gives 6.
    EXPECT_EQ(SkillJobMode(13, true, false), 3);
    EXPECT_EQ(SkillJobMode(17, false, true), 6);
}

TEST_F(SkillListModelTest, DescriptionsBreakAtMarksAndCutLongPiecesOneShortOfWhatFits) {
    // The callback stands in for text measuring: it returns how many characters of the piece fit,
    // never more than the piece has.
    const auto tenFit = [](const std::u16string& piece) { return std::min<int32_t>(10, static_cast<int32_t>(piece.size())); };
    EXPECT_EQ(WrapSkillDescription(u"short$Rlines", tenFit), (std::vector<std::u16string>{u"short", u"lines"}));
    // Ten of the twenty letters fit, so the cut falls after nine. Eleven remain and are cut at
    // nine again, and the last two fit whole and are not shortened.
    EXPECT_EQ(WrapSkillDescription(u"abcdefghijklmnopqrst", tenFit),
              (std::vector<std::u16string>{u"abcdefghi", u"jklmnopqr", u"st"}));
    // A box too narrow for a single character still advances by one.
    const auto none = [](const std::u16string&) { return 0; };
    // One short of zero would never move forward, so the least step of one character is what lets
    // the wrapping end.
    EXPECT_EQ(WrapSkillDescription(u"abc", none), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

}  // namespace
