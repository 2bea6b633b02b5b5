// The stage information panel's rules: the text cut into lines, the stage
// picture cut as the lines scroll, the formatted text of a stage and
// difficulty, the rank text index and the result rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "windows/partner/partner_protect_join.h"
#include "windows/partner/partner_protect_result.h"
#include "windows/partner/partner_protect_ui.h"

namespace {

// A line feed ends a line rather than separating two: the feed after the last line adds no empty
// line, while two feeds in a row keep the empty line between them. An empty text has no lines at
// all.
TEST(PartnerProtectPanelTest, TheInformationIsCutAtEveryLineFeed) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    const std::vector<Case> cases = {
        {u"", {}},
        {u"one", {u"one"}},
        {u"one\ntwo", {u"one", u"two"}},
        {u"one\n\ntwo", {u"one", u"", u"two"}},
        {u"one\n", {u"one"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pp_ui::SplitStageInfoLines(c.text), c.lines);
}

TEST(PartnerProtectPanelTest, TheStagePictureScrollsUpWithTheLines) {
    struct Case {
        int32_t firstLine;
        pp_ui::StagePictureCut cut;
    };
    const std::vector<Case> cases = {
        {0, {0, 120, 2}},    // c = -2: drawn whole, 2 px lower
        {1, {14, 106, 0}},   // c = 14: 106 px high
        {7, {110, 10, 0}},
        {8, {0, 0, 0}},      // c = 126: not drawn
    };
    for (const Case& c : cases) {
        const pp_ui::StagePictureCut cut = pp_ui::CutStagePicture(c.firstLine, 120);
        EXPECT_EQ(cut.skipRows, c.cut.skipRows) << c.firstLine;
        EXPECT_EQ(cut.height, c.cut.height) << c.firstLine;
        EXPECT_EQ(cut.topOffset, c.cut.topOffset) << c.firstLine;
    }
}

class PartnerProtectTextsTest : public ::testing::Test {
protected:
    // The rows are linked by number: stage 3 with difficulty 0 names reward 9, reward 9 names item
    // 6001, and that item is called Gate key. The stage row with difficulty 2 has reward 0, for
    // which no reward row is loaded.
    void SetUp() override {
        const std::string texts =
            "GAME_PARTNERPROTECT_STAGE_INFO,\"%s|%s|%s|%s|%s|%s\"\n"
            "GAME_PARTNERPROTECT_STAGE_INFO_LV,\"Lv %d\"\n"
            "GAME_PARTNERPROTECT_STAGE_INFO_POINT,\"points\"\n"
            "GAME_PARTNERDETAILWND_PARAM_TRANS1,\"Transformed\"\n"
            "GAME_PARTNERPROTECT_RESULT_REWARD_WIN,\"won %s\"\n"
            "GAME_PARTNERPROTECT_RESULT_RANK2,\"B\"\n"
            "GAME_PARTNERPROTECT_RESULT_REWARD_LOSE,\"lost\"\n"
            "GAME_PARTNERPROTECT_RESULT_REWARD_0,\"%d points\"\n"
            "GAME_PARTNERPROTECT_RESULT_REWARD_1,\"%s x %d\"\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string stages = "7,3,0,Gate,Hold it,1,25,4,9\r\n8,3,2,Gate,Hold it harder,0,40,4,0\r\n";
        ASSERT_TRUE(CPartnerProtectContainer::Instance().Load(stages.data(), stages.size()));
        const std::string rewards = "9,6001\r\n";
        ASSERT_TRUE(CPartnerProtectRewardContainer::Instance().Load(rewards.data(), rewards.size()));
        const std::string items = "6001,0,0,Gate key,,POTION,1\r\n";
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
    }
    void TearDown() override { GetTextTable().Clear(); }
};

TEST_F(PartnerProtectTextsTest, AStageTextNamesItsClassLevelRewardAndDescription) {
    std::u16string text;
    EXPECT_TRUE(CPartnerProtectMng::FormatStageInfo(3, 0, &text));
    // The six places are filled in the order name, class, level, points label, reward item and
    // description. The level passes through its own format first, so 25 becomes "Lv 25".
    EXPECT_EQ(text, u"Gate|Transformed|Lv 25|points|Gate key|Hold it");
    EXPECT_TRUE(CPartnerProtectMng::FormatStageInfo(3, -1, &text));
    EXPECT_EQ(text, u"Gate") << "any difficulty: the name only";
    EXPECT_TRUE(CPartnerProtectMng::FormatStageInfo(3, 2, &text));
    // Only the end of the text is compared: the two bars in a row are the place where the reward
    // name would stand.
    EXPECT_NE(text.find(u"||Hold it harder"), std::u16string::npos) << "no reward row: an empty name";
    // The text still holds the last result here, so the check after it proves that a failed call
    // empties it.
    EXPECT_FALSE(CPartnerProtectMng::FormatStageInfo(3, 1, &text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(CPartnerProtectMng::FormatStageInfo(4, 0, &text));
    // The list starts with an old line to show that the call clears what it is given even when it
    // has nothing to add.
    std::vector<std::u16string> lines{u"old"};
    pp_ui::BuildStageInfoLines(lines, 4, 0);
    EXPECT_TRUE(lines.empty()) << "an unknown stage gives no lines";
}

TEST_F(PartnerProtectTextsTest, ResultRowsAndRankIndexes) {
    // The first field picks the kind of row and so the meaning of the others: -2 is a win with the
    // rank in the third field, -1 a loss, 0 points, and 1 an item number with its count.
    EXPECT_EQ(PartnerProtectRewardText({-2, 0, 2}), u"won B");
    EXPECT_EQ(PartnerProtectRewardText({-1, 0, 0}), u"lost");
    EXPECT_EQ(PartnerProtectRewardText({0, 0, 150}), u"150 points");
    EXPECT_EQ(PartnerProtectRewardText({1, 6001, 3}), u"Gate key x 3");
    EXPECT_EQ(PartnerProtectRewardText({1, 6002, 3}), u"") << "an unknown item hides its row";
    // The upper end of a step belongs to it: 10 still gives index 0, 11 is the first value to give
    // 1, and 25 gives 2.
    for (const auto& [value, index] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {9, 0}, {10, 0}, {11, 1}, {25, 2}}) {
        EXPECT_EQ(PartnerProtectRankIndex(value), index) << value;
    }
}

}  // namespace
