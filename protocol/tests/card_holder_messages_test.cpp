// Card holder and DEM records through the game receive table: the holder's
// slots and results, the DEM cost window, the form change and the DEM IC
// panels with their answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/own_player_info.h"
#include "protocol/card_holder.h"
#include "protocol/game_support.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/card/card_holder.h"
#include "windows/card/dem_windows.h"
#include "windows/partner/partner_setting_windows.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

constexpr char kCardHolderTexts[] =
    "GAME_CARDHOLDER_CREATE_ERR,\"create err\"\n"
    "GAME_CARDHOLDER_GET_ERR,\"get err\"\n"
    "GAME_CARDHOLDER_GET_OK,\"get ok\"\n"
    "GAME_CARDHOLDER_ERR_IN,\"err in\"\n"
    "GAME_DEMCOST_ERROR_0,\"cost 0\"\n"
    "GAME_DEMCOST_ERROR_3,\"cost 3\"\n"
    "GAME_DEMFORM_ERROR1,\"form 1\"\n"
    "GAME_DEMFORM_ERROR2,\"form 2\"\n"
    "GAME_DEMIC_RESET_ERROR_2,\"reset 2\"\n"
    "GAME_DEMIC_LOCK_ERROR_0,\"lock 0\"\n"
    "GAME_DEMIC_LOCK_ERROR_8,\"lock 8\"\n"
    "GAME_DEMIC_ENGAGE_ERROR_2,\"engage 2\"\n";

class CardHolderMessagesTest : public message_test::MessageTest {
protected:
    CardHolderMessagesTest() : MessageTest(kCardHolderTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        CCardHolderWnd::Instance().Reset();
        CDEMCostLimitWnd::Instance().Reset();
        CDemicWnd::Instance().Reset();
        GetDemCostLimits() = DemCostLimits{};
    }
};

TEST_F(CardHolderMessagesTest, HolderDataOpensWithEighteenSlotsAndTakesAnswers) {
    ByteList slots(30);
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<uint8_t>(i + 1);
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    EXPECT_EQ(Parse(LayoutRecord<CardHolderDataMsg>(static_cast<uint32_t>(-1), ByteList{})), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"create err"}));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(Parse(LayoutRecord<CardHolderDataMsg>(0u, slots)), 0);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.Slots()[17], 18);
    EXPECT_EQ(window.Enables(), 1);
    EXPECT_EQ(Parse(LayoutRecord<CardHolderDataMsg>(0u, ByteList{9, 9})), 0);
    EXPECT_EQ(window.Slots()[0], 9);
    EXPECT_EQ(window.Slots()[2], 3) << "an open window takes the bytes it was sent";
    EXPECT_EQ(Parse(LayoutRecord<CardHolderDataMsg>(0u, ByteList(100, 7))), 0);
    EXPECT_EQ(window.Slots()[17], 7) << "a full field fills the 18 slots and no more";
    EXPECT_EQ(Parse(LayoutRecord<CardHolderNameMsg>(realm::TextBytes("Deck"))), 0);
    EXPECT_EQ(window.Name(), u"Deck");

    window.SetPendingTake({2, 2});
    EXPECT_EQ(Parse(LayoutRecord<CardHolderTakeResultMsg>(static_cast<uint32_t>(-1))), 0);
    EXPECT_EQ(window.Slots()[2], 7) << "a refused take changes no slot";
    EXPECT_EQ(Parse(LayoutRecord<CardHolderTakeResultMsg>(0u)), 0);
    EXPECT_EQ(window.Slots()[2], 5);
    EXPECT_FALSE(window.PendingTake().has_value());
    EXPECT_EQ(TakeChatTexts(), (Texts{u"get err", u"get ok"}));
    EXPECT_EQ(window.Enables(), 5);
}

TEST_F(CardHolderMessagesTest, ResultListsPairUpOrAreDropped) {
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    EXPECT_EQ(Parse(LayoutRecord<CardHolderResultMsg>(0u, U32List{7, 8}, U16List{1})), 0);
    EXPECT_TRUE(window.Results().empty());
    EXPECT_FALSE(window.ResultWindowOpen());
    EXPECT_EQ(Parse(LayoutRecord<CardHolderResultMsg>(1u, U32List{7}, U16List{1})), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"err in"}));
    EXPECT_TRUE(window.Results().empty());
    EXPECT_EQ(Parse(LayoutRecord<CardHolderResultMsg>(0u, U32List{7, 8}, U16List{1, 3})), 0);
    ASSERT_EQ(window.Results().size(), 2u);
    EXPECT_EQ(window.Results()[1].cardId, 8u);
    EXPECT_EQ(window.Results()[1].count, 3);
    EXPECT_TRUE(window.ResultWindowOpen());
}

TEST_F(CardHolderMessagesTest, DemCostWindowAndAnswers) {
    EXPECT_EQ(Parse(LayoutRecord<DemCostInfoMsg>(10, 5)), 0);
    EXPECT_FALSE(CDEMCostLimitWnd::Instance().IsOpen()) << "ignored without an own player";
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    GetOwnPlayerInfo().base.costLimit = 163;
    EXPECT_EQ(Parse(LayoutRecord<DemCostInfoMsg>(10, 0)), 0);
    CDEMCostLimitWnd& window = CDEMCostLimitWnd::Instance();
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.NoAddition());
    EXPECT_EQ(GetDemCostLimits().c, 163);
    EXPECT_EQ(GetDemCostLimits().pages, 3);

    EXPECT_EQ(Parse(LayoutRecord<DemCostResultMsg>(0, 10, 4, 170)), 0);
    EXPECT_EQ(GetDemCostLimits().b, 14);
    EXPECT_FALSE(window.NoAddition());
    EXPECT_EQ(GetOwnPlayerInfo().base.costLimit, 170);
    struct Case {
        uint8_t result;
        Texts log;
    };
    for (const Case& c : {Case{255, {u"cost 0"}}, Case{252, {u"cost 3"}}, Case{200, {}}}) {
        window.SetRequestMark(true);
        window.EnableRequestControl(true);
        EXPECT_EQ(Parse(LayoutRecord<DemCostResultMsg>(c.result, 1, 1, 1)), 0);
        EXPECT_EQ(TakeChatTexts(), c.log);
        EXPECT_FALSE(window.RequestMark());
        EXPECT_FALSE(window.RequestControlEnabled());
    }
    EXPECT_EQ(GetOwnPlayerInfo().base.costLimit, 170) << "a refused addition keeps the cost";
}

TEST_F(CardHolderMessagesTest, FormChangeClosesThePartnerWindowsOnSuccess) {
    CPartnerDetailWnd::Instance().Open();
    CAISimpleSettingWnd::Instance().Open();
    EXPECT_EQ(Parse(LayoutRecord<DemFormResultMsg>(254, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemFormResultMsg>(3, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"form 2", u"form 1"}));
    EXPECT_TRUE(CPartnerDetailWnd::Instance().IsOpen());
    EXPECT_EQ(Parse(LayoutRecord<DemFormResultMsg>(0, 0)), 0);
    EXPECT_FALSE(CPartnerDetailWnd::Instance().IsOpen());
    EXPECT_FALSE(CAISimpleSettingWnd::Instance().IsOpen());
}

TEST_F(CardHolderMessagesTest, DemicPanelsByCode) {
    CDemicWnd& window = CDemicWnd::Instance();
    EXPECT_EQ(Parse(LayoutRecord<DemicInfoMsg>(405, 1, 2)), 0);
    EXPECT_TRUE(window.State().Extended());
    EXPECT_EQ(Parse(LayoutRecord<DemicPanelMsg>(2, U16List{5, 6}, U16List{7, 8})), 0);
    EXPECT_EQ(window.State().currentPanel, 2);
    EXPECT_EQ(window.State().panels[2].cells[1], (std::array<uint16_t, 2>{6, 8}));
    EXPECT_EQ(Parse(LayoutRecord<DemicPanelMsg>('e', U16List{1}, U16List{2})), 0);
    EXPECT_EQ(window.State().panels[7].cells[0], (std::array<uint16_t, 2>{1, 2}));
    EXPECT_EQ(window.State().currentPanel, 2) << "'e' keeps the current panel";
    // Codes naming no panel and cell lists that do not pair are dropped.
    EXPECT_EQ(Parse(LayoutRecord<DemicPanelMsg>(9, U16List{1}, U16List{2})), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemicPanelMsg>(3, U16List{1, 2}, U16List{2})), 0);
    EXPECT_EQ(window.State().currentPanel, 2);
    EXPECT_EQ(window.State().panels[3].cells[0], (std::array<uint16_t, 2>{0, 0}));
    EXPECT_EQ(Parse(LayoutRecord<DemicPanelMsg>(3, U16List(82, 1), U16List(82, 1))), 0);
    EXPECT_EQ(window.State().panels[3].cells[0], (std::array<uint16_t, 2>{0, 0})) << "82 cells exceed the field";
}

TEST_F(CardHolderMessagesTest, DemicLockFollowUpsAndErrors) {
    CDemicWnd& window = CDemicWnd::Instance();
    EXPECT_EQ(Parse(LayoutRecord<DemicWindowOpenMsg>()), 0);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(Parse(LayoutRecord<DemicLockResultMsg>(0, 0)), 0);
    EXPECT_EQ(window.Page(), 7) << "the first page turns back to the last";
    EXPECT_TRUE(window.State().panels[0].locked);
    window.State().followUp = 1;
    EXPECT_EQ(Parse(LayoutRecord<DemicLockResultMsg>('d', 0)), 0);
    EXPECT_EQ(window.Page(), 0);
    EXPECT_TRUE(window.State().panels[6].locked);
    window.State().followUp = 2;
    EXPECT_EQ(Parse(LayoutRecord<DemicLockResultMsg>(1, 0)), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.Effects(), (std::vector<int32_t>{CDemicWnd::kLockEffect, CDemicWnd::kLockEffect}));
    EXPECT_TRUE(window.FrameShown());

    window.State().answerReceived = false;
    EXPECT_EQ(Parse(LayoutRecord<DemicLockResultMsg>(0, 255)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemicLockResultMsg>(0, 246)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemicLockResultMsg>(0, 247)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"lock 0", u"lock 8"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"-9"}));
    EXPECT_TRUE(window.State().answerReceived);
}

TEST_F(CardHolderMessagesTest, DemicResetAndEngageAnswers) {
    CDemicWnd& window = CDemicWnd::Instance();
    window.Open(0);
    window.ShowFrame(true);
    EXPECT_EQ(Parse(LayoutRecord<DemicResetResultMsg>(4, 0)), 0);
    EXPECT_TRUE(window.State().panels[4].reset);
    EXPECT_FALSE(window.FrameShown());
    EXPECT_EQ(window.Effects(), (std::vector<int32_t>{CDemicWnd::kResetEffect}));
    EXPECT_EQ(Parse(LayoutRecord<DemicResetResultMsg>(4, static_cast<uint8_t>(-3))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"reset 2"}));

    CDEMCostLimitWnd::Instance().SetRequestMark(true);
    EXPECT_EQ(Parse(LayoutRecord<DemicEngageResultMsg>(0, static_cast<uint8_t>(-2))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"engage 2"}));
    EXPECT_FALSE(CDEMCostLimitWnd::Instance().RequestMark());
    EXPECT_EQ(Parse(LayoutRecord<DemicEngageResultMsg>(0, 0)), 0);
    EXPECT_EQ(window.EngageCancels(), 1);
    EXPECT_EQ(window.EngageFinishes(), 1);

    EXPECT_EQ(Parse(LayoutRecord<DemicTestDataMsg>(U16List{1, 2}, U32List{3}, 4u, 5u)), 0);
    EXPECT_TRUE(window.TestWindowOpen());
    EXPECT_EQ(window.TestData().values, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(window.TestData().value2, 5u);
}

}  // namespace
