// The war result windows on their real road: the realm's offence war sends
// its result (7110) through the game receive table and the result window
// opens with the kind's caption, text, picture and gains; the capture offer
// (7111) opens the reception window, whose OK sends 7112 for the peer to
// read (Cancel sends nothing); the realm's answer announces the recovery.
// Plus the result pictures by grade and kind in a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "session/game_msg_ids.h"
#include "tools/knight_war_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/war_result_session.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/tests/war_window_fixture.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_orders.h"
#include "windows/war/war_result_windows.h"

namespace {

using game_peer_test::PollUntil;

class WarResultRoadTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        ResetWarOrderData();
        ResetWarGaugeState();
        OpenDesktopAndPeer(tools::KnightWarSampleTexts());
    }
    void TearDown() override {
        CloseDefenseResultWnd();
        CloseRecoverResultWnd();
        CloseCaptureReceptionWnd();
        CloseAllWarGaugeWindows();
        CloseDesktopAndPeer();
        ResetWarOrderData();
        ResetWarGaugeState();
    }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }
    static std::vector<uint8_t> Result(uint8_t kind, uint8_t grade, uint8_t capture) {
        return realm::GameRecordWriter(7110).U8(kind).U8(grade).U32(1).U32(2).U32(0).U8(capture).Record();
    }
};

TEST_F(WarResultRoadTest, TheOffenceResultShowsItsGainsAndTheCaptureOfferSendsTheAnswer) {
    GetWarOrderData().resultState = 1;
    Send(realm::WarResultSession::ResultRecord());
    ASSERT_TRUE(PollUntil([] { return IsDefenseResultWndOpen(); }));
    COfDeWarResultWnd& result = COfDeWarResultWnd::Instance();
    EXPECT_EQ(std::u16string(result.GetText()), u"Offence result");
    EXPECT_EQ(result.ResultText(), u"The offence is over. Your gains:");
    EXPECT_EQ(result.ResultPicture(), 2189) << "offence, grade 0";
    EXPECT_EQ(result.Experience(), 48200);
    EXPECT_EQ(result.JobExperience(), 3150);
    EXPECT_EQ(result.Cp(), 0);
    EXPECT_EQ(COfDeWarResultWnd::AmountGlyphSet(result.Cp()), 4) << "an amount of 0";
    EXPECT_EQ(COfDeWarResultWnd::AmountGlyphSet(result.Experience()), 2);
    EXPECT_EQ(GetWarOrderData().resultState, 2) << "the war order timer ended";
    EXPECT_FALSE(IsCaptureReceptionWndOpen());

    // A defence result of grade 2 re-fills the open window in place and
    // keeps the picture; an offence of grade 2 shows its own.
    Send(Result(1, 2, 0));
    ASSERT_TRUE(PollUntil([&result] { return result.Kind() == COfDeWarResultWnd::kDefence; }));
    EXPECT_EQ(std::u16string(result.GetText()), u"Defence result");
    EXPECT_EQ(result.ResultPicture(), 2189);
    Send(Result(3, 2, 0));
    ASSERT_TRUE(PollUntil([&result] { return result.ResultPicture() == 2191; }));

    // The capture offer: Cancel sends nothing, OK sends 7112.
    Send(realm::WarResultSession::ReceptionRecord());
    ASSERT_TRUE(PollUntil([] { return IsCaptureReceptionWndOpen(); }));
    EXPECT_EQ(CCaptureReceptionWnd::Instance().Text(), u"A capture follows. Will you take part?");
    EXPECT_TRUE(CCaptureReceptionWnd::Instance().ButtonsEnabled());
    // The player's clicks, with the result window open under the offer.
    desktop_.Hand().Click(CCaptureReceptionWnd::Instance().CancelButton());
    EXPECT_FALSE(IsCaptureReceptionWndOpen());
    Send(realm::WarResultSession::ReceptionRecord());
    ASSERT_TRUE(PollUntil([] { return IsCaptureReceptionWndOpen(); }));
    desktop_.Hand().Click(CCaptureReceptionWnd::Instance().OkButton());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(kGameMsgCaptureReceptionClose);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->size(), 2u) << "no fields";
    EXPECT_FALSE(IsCaptureReceptionWndOpen());
    const auto& received = connection_.Peer().Log().received;
    EXPECT_EQ(std::count(received.begin(), received.end(), kGameMsgCaptureReceptionClose), 1) << "Cancel sent nothing";

    // The realm grants it: the recovery window, the war order and gauge
    // windows shown last.
    for (const std::vector<uint8_t>& r : realm::WarResultSession::ReceptionAnswerRecords()) Send(r);
    ASSERT_TRUE(PollUntil([] { return IsRecoverResultWndOpen(); }));
    EXPECT_EQ(CRecoverResultWnd::Instance().Text(), u"The fort was taken back.");
    EXPECT_EQ(std::u16string(CRecoverResultWnd::Instance().GetText()), u"Recovery");
    EXPECT_TRUE(IsWarOrderWindowOpen());

    // Closing the result window clears its gains.
    CloseDefenseResultWnd();
    EXPECT_EQ(result.Experience(), 0);
    EXPECT_EQ(result.Kind(), -1);
}

TEST_F(WarResultRoadTest, ARecoveryWithTheCaptureFlagOpensBothWindows) {
    Send(Result(2, 0, 1));
    ASSERT_TRUE(PollUntil([] { return IsRecoverResultWndOpen() && IsCaptureReceptionWndOpen(); }));
    EXPECT_FALSE(IsDefenseResultWndOpen());
}

TEST(WarResultPictures, ByGradeAndKind) {
    struct Case {
        int32_t offence;
        uint8_t grade;
        int32_t picture;  // 0: the previous one stays
    };
    for (const Case& c : {Case{0, 0, 2187}, Case{0, 1, 2188}, Case{0, 2, 0}, Case{0, 3, 0}, Case{1, 0, 2189},
                          Case{1, 1, 2190}, Case{1, 2, 2191}, Case{1, 3, 2192}, Case{1, 4, 0}}) {
        COfDeWarResultWnd& w = COfDeWarResultWnd::Instance();
        w.SetAmounts(0, 0, 0, 1);
        w.SetResultKind(0);
        w.UpdateResultPicture();  // 2188 before each case
        w.SetAmounts(0, 0, 0, c.grade);
        w.SetResultKind(c.offence);
        w.UpdateResultPicture();
        EXPECT_EQ(w.ResultPicture(), c.picture != 0 ? c.picture : 2188) << c.offence << " " << int{c.grade};
    }
}

}  // namespace
