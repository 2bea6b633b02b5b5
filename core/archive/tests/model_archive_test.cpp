/*
 * Checks how a model file name is sorted into a family and how the family steers the search for
 * the archive that holds the file. The name rules, number ranges and separator patterns are called
 * directly on small inputs. The search test first writes archives of one file each and loads their
 * indexes, so that FindModelArchive has something to find.
 */
#include "core/archive/model_archive.h"

#include <gtest/gtest.h>

#include "core/archive/tests/archive_fixture.h"

namespace {

// Both the shape and the number of a name count: 5119_01_02_03 is an NPC, while 5123 without
// further groups is an effect. A second group of 02 turns a character name into a face.
TEST(ModelArchive, FileKindFollowsTheNameRules) {
    const struct {
        const char* name;
        int32_t family;
    } cases[] = {
        {"fg_rope_01", kModelFurniture},   {"32_screen00", kModelNone},       {"default_3.txt", kModelCharacter},
        {"default_4", kModelCharacter},     {"default_5", kModelOther},        {"12_34_56_78.txt", kModelCharacter},
        {"12_02_56_78", kModelFace},        {"12_02_567_78", kModelFace},      {"12_34_5678_90", kModelCharacter},
        {"1234_01_02_03", kModelMonster},   {"4058_01_02_03", kModelMonster},  {"4100_01_02_03", kModelNpc},
        {"2500_01_02_03", kModelMarionette}, {"0500_01_02_03", kModelFurniture}, {"8180_01_02_03", kModelMonster},
        {"5119_01_02_03", kModelNpc},       {"5000_01_02_03", kModelFurniture}, {"5123", kModelEffect},
        {"c123", kModelMap},                {"r001x", kModelMap},              {"x123", kModelOther},
        {"12345678", kModelMap},            {"05_tree", kModelMapObject},      {"abc", kModelOther},
        {"1_", kModelOther},                {"", kModelOther},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelFileKind(c.name), c.family) << c.name;
    }
}

// The inputs sit on the range edges, where an off-by-one shows: 4999 gives 4, 5000 gives 3 and
// 5119 gives 4 again. 4058 gives 2 although both 4000 and 4999 give 4.
TEST(ModelArchive, NumberKindRanges) {
    const struct {
        int32_t number, family;
    } cases[] = {{999, 3},   {1000, 2}, {1999, 2}, {2000, 9}, {2999, 9}, {3000, 2}, {3999, 2},
                 {4000, 4},  {4058, 2}, {4999, 4}, {5000, 3}, {5118, 3}, {5119, 4}, {8179, 4},
                 {8180, 2},  {0, 3},    {-5, 3}};
    for (const auto& c : cases) EXPECT_EQ(ModelNumberKind(c.number), c.family) << c.number;
}

// Pattern letters are placeholders; only the positions of the separators are compared.
TEST(ModelArchive, SeparatorPatterns) {
    EXPECT_TRUE(MatchSeparatorPattern("aa_bb", "xy_zwlonger", '_'));
    EXPECT_FALSE(MatchSeparatorPattern("aa_bb", "xy_z", '_'));      // shorter than the pattern
    EXPECT_FALSE(MatchSeparatorPattern("aa_bb", "x__zw", '_'));     // separator where the pattern has none
    EXPECT_FALSE(MatchSeparatorPattern("aa_bb", "xyzzw", '_'));     // none where the pattern has one
    EXPECT_TRUE(MatchSeparatorPattern("aa_bb", "xy_zw_more", '_'));  // beyond the pattern anything goes
}

class FindModelArchiveTest : public ArchiveTest {
protected:
    void Store(ArchiveId id, const char* name) {
        tools::ArchiveWriter w;
        w.Add(name, "model");
        WritePair(id, w);
        // A failure here ends only this helper, and the calling test runs on.
        ASSERT_TRUE(LoadArchiveIndex(id));
    }
};

TEST_F(FindModelArchiveTest, FamilyArchiveFirstThenTheFallbackOrder) {
    Store(29, "12_34_56_78.txt");
    Store(86, "1234_01_02_03.txt");
    Store(112, "32_screen00.txt");
    // Stored with an upper-case extension but looked up in lower case, so the match has to ignore
    // case.
    Store(70, "12_02_56_78.TXT");
    EXPECT_EQ(FindModelArchive("12_34_56_78.txt"), 29);
    EXPECT_EQ(FindModelArchive("1234_01_02_03.txt"), 86);
    // Family "none" and a family whose archive lacks the file fall back.
    EXPECT_EQ(FindModelArchive("32_screen00.txt"), 112);
    EXPECT_EQ(FindModelArchive("12_02_56_78.txt"), 70);
    EXPECT_EQ(FindModelArchive("absent.txt"), -1);
    // An overlong name must end in the same -1 as an absent one.
    EXPECT_EQ(FindModelArchive(std::string(300, 'a').c_str()), -1);
}

}  // namespace
