// How equipment reshapes a player's look: hair under hats, the second form's
// costumes and bared heads, and the head gear's scale over some hair styles.
#include <gtest/gtest.h>

#include <string>

#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "data/picture_table.h"

namespace {

using chara_test::CsvRow;

// Picture ids of these tests only: the picture table keeps the first row of
// an id for the whole run.
constexpr uint32_t kHatPicture = 96001;       // hair part of a hat that shows style 12
constexpr uint32_t kCapPicture = 96002;       // hair part of style 15, not a hat-hair style
constexpr uint32_t kBareHeadPicture = 96003;  // a costume that bares the head
constexpr uint32_t kFormCostume = 96004;      // a second-form costume with its own figure
constexpr uint32_t kBodyPicture = 96005;      // body number 7

class CharaLookRulesTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        const std::string pictures = CsvRow({{0, "96001"}, {6, "03_12_00"}}, 40) +
                                     CsvRow({{0, "96002"}, {6, "03_15_00"}}, 40) +
                                     CsvRow({{0, "96003"}, {5, "31_50_00"}}, 40) +
                                     CsvRow({{0, "96004"}, {3, "33_09_01"}, {31, "34_01_01"}}, 40) +
                                     CsvRow({{0, "96005"}, {33, "7"}}, 40);
        ASSERT_TRUE(CPictContainer::Instance().Load(pictures.data(), pictures.size(), 65001, 0));
        const std::string hats = "12\n";
        mng_->MngTables().LoadHatHair(hats.data(), hats.size());
    }

    CPlayer* Add(int32_t id, uint8_t race, uint8_t form, uint8_t sex, int16_t hair, int8_t colour, int16_t face) {
        EXPECT_TRUE(mng_->AddPlayer(id, u"Rowan", race, form, sex, hair, colour, -1, 0xFF, face, 0, 0, 0, -1, 0));
        return mng_->FindPlayer(id);
    }

    static bool Wear(CPlayer* p, uint32_t picture, bool full = true) {
        const uint32_t ids[1] = {picture};
        return p->ApplyEquipment(ids, 1, full, true, 0, true);
    }
};

TEST_F(CharaLookRulesTest, HairUnderAHatFollowsTheWearersStyleAndColour) {
    struct Case {
        uint8_t sex;
        int16_t hair;
        int8_t colour;
        uint32_t picture;
        const char* hairPart;
    };
    const Case cases[] = {
        {0, 7, 3, kHatPicture, "03_07_50"},   // a man's style 7 always shows colour 50
        {1, 14, 3, kHatPicture, "03_14_03"},  // a woman's style 14 keeps its style
        {1, 5, 4, kHatPicture, "03_12_04"},   // the hat's style in the own colour
        {1, 5, 4, kCapPicture, "03_15_00"},   // not a hat-hair style: the name stays
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hairPart);
        for (bool full : {true, false}) {
            CPlayer* p = Add(++id, 1, 0, c.sex, c.hair, c.colour, 2);
            ASSERT_NE(p, nullptr);
            p->RebuildParts();
            EXPECT_TRUE(Wear(p, c.picture, full));
            EXPECT_EQ(p->GetPartName(1), c.hairPart) << (full ? "full" : "incremental");
        }
    }
}

TEST_F(CharaLookRulesTest, ABaredHeadRebuildsHairAndFaceFromTheBaseInformation) {
    // Race 3's second form: the hair and face come back under the costume,
    // with the face formats of race 3's first form.
    CPlayer* second = Add(201, 3, 1, 0, 4, 2, 5);
    ASSERT_NE(second, nullptr);
    second->RebuildParts();
    EXPECT_TRUE(second->GetPartName(1).empty()) << "the second form shows no hair by default";
    EXPECT_TRUE(Wear(second, kBareHeadPicture));
    EXPECT_EQ(second->GetPartName(0), "02_06_05");
    EXPECT_EQ(second->GetPartName(1), "03_04_02");
    // The incremental look bares the head for every form.
    CPlayer* first = Add(202, 0, 0, 1, 6, 1, 104);
    ASSERT_NE(first, nullptr);
    first->RebuildParts();
    EXPECT_TRUE(Wear(first, kBareHeadPicture, false));
    EXPECT_EQ(first->GetPartName(0), "02_07_04");
    EXPECT_EQ(first->GetPartName(1), "03_06_01");
}

TEST_F(CharaLookRulesTest, AFormCostumeBringsItsOwnFigure) {
    CPlayer* plain = Add(301, 3, 1, 0, 4, 2, 5);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(Wear(plain, kHatPicture));
    EXPECT_EQ(plain->GetModelName(2), "33_03_01") << "without a costume the second model is the default";
    CPlayer* dressed = Add(302, 3, 1, 0, 4, 2, 5);
    ASSERT_NE(dressed, nullptr);
    EXPECT_TRUE(Wear(dressed, kFormCostume));
    for (int32_t n = 2; n <= 6; ++n) EXPECT_TRUE(dressed->GetModelName(n).empty()) << "model " << n;
    EXPECT_EQ(dressed->GetModelName(1), "30_03_01");
    // The first form fills models 4 to 6 from the defaults, with the body
    // number written in.
    CPlayer* first = Add(303, 0, 0, 0, 4, 2, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Wear(first, kBodyPicture));
    EXPECT_EQ(first->GetModelName(4), "01_00_07");
    EXPECT_EQ(first->GetModelName(6), "25_00_07");
}

TEST_F(CharaLookRulesTest, HeadGearScaleFollowsTheHairStyle) {
    struct Case {
        uint8_t sex;
        int16_t hair;
        float gear, cover;
    };
    // Both parts start at 2.0: a style without a rule leaves them there.
    constexpr float kKept = 2.0f;
    const Case cases[] = {
        {0, 7, 0.96f, 0.90f},  {0, 11, 0.96f, 0.90f}, {1, 14, 0.96f, 0.90f}, {1, 22, 0.98f, 0.95f},
        {1, 39, 0.99f, 0.97f}, {1, 40, 0.99f, 0.97f}, {0, 52, kKept, 1.10f},  {1, 52, kKept, 1.10f},
        {1, 7, kKept, kKept},  {0, 22, kKept, kKept}, {0, 14, kKept, kKept},
    };
    int32_t id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sex " << int(c.sex) << " style " << c.hair);
        CPlayer* p = Add(++id, 1, 0, c.sex, c.hair, 0, 2);
        ASSERT_NE(p, nullptr);
        p->GetPartModel(2)->local.scale = {kKept, kKept, kKept};
        p->GetPartModel(3)->local.scale = {kKept, kKept, kKept};
        p->AdjustHeadGearScale();
        EXPECT_FLOAT_EQ(p->GetPartModel(2)->local.scale.x, c.gear);
        EXPECT_FLOAT_EQ(p->GetPartModel(3)->local.scale.z, c.cover);
    }
}

}  // namespace
