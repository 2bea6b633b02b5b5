/*
 * Checks the text lookups and the job classification against fixed expectations. The fixture loads
 * a small CSV into the shared text table and then builds the job name table, so every name
 * expected in its tests comes from that one load. The JobTests cases use no fixture: they pass
 * plain ids and load no text.
 */
#include "services/util/name_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "services/util/job_tests.h"
#include "core/text/text_table.h"

namespace {

class NameTablesTest : public ::testing::Test {
protected:
    NameTablesTest() {
        // The row for hair colour 13 does have a text, so the empty result expected for 13 further
        // down cannot come from a missing row.
        const char csv[] =
            "GAME_JOB_NOVICE,\"Novice\"\r\nGAME_JOB_JOKER,\"Joker\"\r\nGAME_JOB_DEM,\"DEM\"\r\n"
            "GAME_JOB_ROYALDEALER,\"Royal Dealer\"\r\nGAME_RACE_DEM,\"Dem race\"\r\n"
            "GAME_CHRMAKE_DEVIL_COMMENT_8,\"Devil 8\"\r\nGAME_ITEM_RISE_STATUS_7,\"Rise 7\"\r\n"
            "GAME_MAIN_TIP_0,\"Tip 0\"\r\nGAME_MAIN_TIP_28,\"Tip 28\"\r\n"
            "GAME_CHRMAKE_HAIRCL_01,\"Black\"\r\nGAME_CHRMAKE_HAIRCL_82,\"Silver\"\r\n"
            "GAME_CHRMAKE_HAIRCL_71M,\"Ash M\"\r\nGAME_CHRMAKE_HAIRCL_71F,\"Ash F\"\r\n"
            "GAME_CHRMAKE_HAIRCL_13,\"never used\"\r\n";
        // sizeof counts the literal's closing zero, so one is taken off to pass the text bytes
        // only. The load comes first so that the texts are there when the job names are built.
        GetTextTable().Load(csv, sizeof csv - 1);
        BuildJobNameTable();
    }
    // The text table is shared by the whole process, so it is emptied before another test can see
    // these rows.
    ~NameTablesTest() override { GetTextTable().Clear(); }
    // Keeps a missing entry ("<null>") apart from an entry with empty text, and avoids building a
    // string from a null pointer, which is undefined.
    static std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : u"<null>"; }
};

TEST_F(NameTablesTest, TablesHoldTheTextsOfTheirKeys) {
    EXPECT_EQ(Text(GetJobName(0)), u"Novice");
    EXPECT_EQ(Text(GetJobName(120)), u"Joker");
    EXPECT_EQ(Text(GetJobName(-100)), u"DEM");
    EXPECT_EQ(Text(GetJobName(117)), u"Royal Dealer");
    EXPECT_EQ(Text(GetJobName(1)), u"");  // in the table, no text loaded
    EXPECT_EQ(GetJobName(2), nullptr);
    EXPECT_EQ(GetJobName(119), nullptr);

    EXPECT_EQ(Text(GetRaceName(3)), u"Dem race");
    EXPECT_EQ(GetRaceName(4), nullptr);
    EXPECT_EQ(Text(GetCharMakeComment(2, 8)), u"Devil 8");
    EXPECT_EQ(GetCharMakeComment(2, 9), nullptr);
    EXPECT_EQ(GetCharMakeComment(4, 0), nullptr);
    EXPECT_EQ(GetCharMakeComment(-1, 0), nullptr);
    EXPECT_EQ(Text(GetItemRiseStatusText(7)), u"Rise 7");
    EXPECT_EQ(GetItemRiseStatusText(8), nullptr);
    EXPECT_EQ(GetItemRiseStatusText(-1), nullptr);
}

TEST_F(NameTablesTest, MainTipsByControlId) {
    EXPECT_EQ(Text(GetMainTipText(61)), u"Tip 0");
    EXPECT_EQ(Text(GetMainTipText(40)), u"Tip 28");
    EXPECT_EQ(Text(GetMainTipText(7650)), u"");  // entry 25, no text loaded
    EXPECT_EQ(GetMainTipText(60), nullptr);
    EXPECT_EQ(GetMainTipText(-61), nullptr);
    // The first number of a record is its key. A match gives 0; a different key or a null record
    // gives 1.
    const int32_t record[2] = {380, 0};
    EXPECT_EQ(CompareTipTableKey(380, record), 0);
    EXPECT_EQ(CompareTipTableKey(381, record), 1);
    EXPECT_EQ(CompareTipTableKey(380, nullptr), 1);
}

TEST_F(NameTablesTest, HairColourKeys) {
    EXPECT_EQ(GetHairColorName(0, 1), u"Black");
    EXPECT_EQ(GetHairColorName(1, 82), u"Silver");
    // Colour 71 has two rows: first argument 0 takes the M row, 1 and 2 both take the F row.
    EXPECT_EQ(GetHairColorName(0, 71), u"Ash M");
    EXPECT_EQ(GetHairColorName(1, 71), u"Ash F");
    EXPECT_EQ(GetHairColorName(2, 71), u"Ash F");
    EXPECT_EQ(GetHairColorName(0, 13), u"");  // no lookup outside the named sets
    for (uint8_t unnamed : {0, 13, 17, 31, 49, 53, 63, 69, 73, 79, 83, 255}) {
        // Printed as int, since a uint8_t would be streamed as a character.
        EXPECT_EQ(GetHairColorName(0, unnamed), u"") << int(unnamed);
    }
}

TEST(JobTests, TiersGroupsAndIndexes) {
    const struct {
        int32_t id;
        bool second, technical, third;
        // The index runs on across the groups while the position starts again in each: id 37 has
        // index 16 and position 16, id 41 has index 17 and position 1.
        int32_t group, index, position;
    } cases[] = {
        {0, false, false, false, 0, 0, 0},
        {1, false, false, false, 1, 1, 1},
        {3, true, false, false, 1, 2, 2},
        {5, true, true, false, 1, 3, 3},
        {7, false, false, true, 1, 4, 4},
        {37, false, false, true, 1, 16, 16},
        {41, false, false, false, 2, 17, 1},
        {105, true, true, false, 3, 43, 11},
        {107, false, false, true, 3, 44, 12},
        {115, true, true, false, 3, 47, 15},
        {117, false, false, true, 3, 48, 16},
        {120, false, false, true, 0, 52, 1},
        {125, false, false, false, 0, 0, 16},
        {-100, false, false, false, 0, 0, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSecondTierJob(c.id), c.second) << c.id;
        EXPECT_EQ(IsTechnicalJob(c.id), c.technical) << c.id;
        EXPECT_EQ(IsThirdTierJob(c.id), c.third) << c.id;
        EXPECT_EQ(GetJobGroup(c.id), c.group) << c.id;
        EXPECT_EQ(GetJobIndex(c.id), c.index) << c.id;
        EXPECT_EQ(GetJobGroupPosition(c.id), c.position) << c.id;
    }
    // Unlike 125 and -100 above, which land on position 16, id -1 gives -1.
    EXPECT_EQ(GetJobGroupPosition(-1), -1);
}

TEST(JobTests, JointJobs) {
    EXPECT_EQ(GetJointJobId(0), 41);
    EXPECT_EQ(GetJointJobId(1), 42);
    // Past the last joint job the id is 0, while the reverse lookup below reports a miss as -1,
    // because 0 is a valid index there.
    EXPECT_EQ(GetJointJobId(2), 0);
    EXPECT_EQ(GetJointJobIndex(41), 0);
    EXPECT_EQ(GetJointJobIndex(42), 1);
    EXPECT_EQ(GetJointJobIndex(43), -1);
}

}  // namespace
