// Display texts of the look codes.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "windows/login/chara_look_names.h"

namespace {

class LookNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts_ =
            "GAME_CHRMAKE_SEX_MALE,\"Male\"\r\nGAME_CHRMAKE_SEX_FEMALE,\"Female\"\r\n"
            "GAME_CHRMAKE_FACE_1,\"Face 1\"\r\nGAME_CHRMAKE_FACE_6,\"Face 6\"\r\n"
            "GAME_CHRMAKE_FACE_11,\"Face 11\"\r\nGAME_CHRMAKE_FACE_20,\"Face 20\"\r\n"
            "GAME_CHRMAKE_HAIR_M1,\"Short\"\r\nGAME_CHRMAKE_HAIR_F9,\"Braids\"\r\n"
            "GAME_CHRMAKE_HAIR_REFINE_M6,\"Refined M6\"\r\nGAME_CHRMAKE_HAIR_REFINE_F7,\"Refined F7\"\r\n"
            "GAME_CHRMAKE_FACE_NEW,\"New face %d\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
    }
    void TearDown() override {
        GetTextTable().Clear();
        const std::string none = "0\r\n";
        CFaceChangeContainer::Instance().Load(none.data(), none.size(), 65001);
    }
    std::string texts_;
};

TEST_F(LookNamesTest, NamesFollowTheirCodeRanges) {
    EXPECT_EQ(GetSexName(0), u"Male");
    EXPECT_EQ(GetSexName(1), u"Female");
    EXPECT_EQ(GetSexName(2), u"");

    EXPECT_EQ(GetFaceName(0), u"Face 1");
    EXPECT_EQ(GetFaceName(10), u"Face 6");
    EXPECT_EQ(GetFaceName(20), u"Face 11");
    EXPECT_EQ(GetFaceName(104), u"Face 20");
    EXPECT_EQ(GetFaceName(5), u"");  // no face-type entry, outside the ranges, no face record

    EXPECT_EQ(GetHairName(0, 0), u"Short");
    EXPECT_EQ(GetHairName(1, 8), u"Braids");
    EXPECT_EQ(GetHairName(0, 206), u"Refined M6");
    EXPECT_EQ(GetHairName(0, 207), u"");  // the one refined style without a text
    EXPECT_EQ(GetHairName(1, 207), u"Refined F7");
    EXPECT_EQ(GetHairName(2, 0), u"");
    EXPECT_EQ(GetHairName(0, 9), u"");
    EXPECT_EQ(GetHairName(0, 209), u"");
}

// Face codes past the ranges go through their face-change row (entry id,
// face code, model, variant, name): the model names the face.
TEST_F(LookNamesTest, ChangedFacesAreNamedByTheirModel) {
    const std::string rows =
        "1,300,150,0,Mystic\r\n"      // a model of the new faces
        "2,310,40,2,Forty Two\r\n"    // a variant: its model's base row names it
        "3,311,40,0,Forty\r\n"
        "4,400,41,1,Lone Variant\r\n";  // no base row for its model
    ASSERT_TRUE(CFaceChangeContainer::Instance().Load(rows.data(), rows.size(), 65001));
    EXPECT_EQ(GetFaceName(300), u"New face 150");
    EXPECT_EQ(GetFaceName(310), u"Forty");
    EXPECT_EQ(GetFaceName(311), u"Forty");
    EXPECT_EQ(GetFaceName(400), u"");
    EXPECT_EQ(GetFaceName(320), u"");  // no row
}

}  // namespace
