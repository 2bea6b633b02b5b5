// The potential force window: the lines of a potential and the bonus
// experience; and the road from the realm's smith (his list, the chosen
// item's potentials) through the question and the cast to the request the
// realm reads (8023) and its answer, back to the list, to the end (8025).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/realm/player_records.h"
#include "tools/realm/smith_improve.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/potential_force_window.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_window_fixture.h"
#include "windows/item/tests/smith_test_steps.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

TEST(PotentialForceRulesTest, LinesShowTheRangeInTheirColours) {
    game_test::LoadTexts("GAME_ITEM_RISE_STATUS_0,\"STR\"\nGAME_ITEM_RISE_STATUS_1,\"DEX\"\n");
    struct Case {
        PotentialOffer offer;
        bool shown;
        std::u16string name, lowest, highest;
        uint32_t lowestColour, highestColour;
    };
    for (const Case& c :
         {Case{{6101, 0, -3, 2}, true, u"STR", u"-3 ", u"+2", 0xFFFF3C64, 0xFF539BFF},
          Case{{6101, 5, 0, 4}, true, u"DEX", u"", u"+4", 0xFF86411F, 0xFF539BFF},
          Case{{6101, 6, 1, 2}, false, u"", u"", u"", 0, 0}, Case{{6101, -1, 1, 2}, false, u"", u"", u"", 0, 0}}) {
        PotentialLine line;
        ASSERT_EQ(potential_force::LineOf(c.offer, &line), c.shown) << int(c.offer.type);
        if (!c.shown) continue;
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.lowest, c.lowest);
        EXPECT_EQ(line.highest, c.highest);
        EXPECT_EQ(line.lowestColour, c.lowestColour);
        EXPECT_EQ(line.highestColour, c.highestColour);
    }
}

TEST(PotentialForceRulesTest, BonusExperienceByTheItemsLevelBand) {
    // Level 10: band 5..20, base 2/4/6, job 3/5/7; level 12: job 30/50/70.
    const std::string rows = "10,5,20,2,4,6,3,5,7\r\n12,1,2,0,0,0,30,50,70\r\n";
    ASSERT_TRUE(CItemPotentialExpContainer::Instance().Load(rows.data(), rows.size()));
    struct Case {
        int32_t itemLevel, rate, first, second;
        bool warning;
    };
    for (const Case& c : {Case{4, 100, 2, 30, true}, Case{5, 100, 4, 50, false}, Case{20, 150, 6, 75, false},
                          Case{21, 100, 6, 70, true}, Case{10, -50, -2, -25, false}}) {
        const potential_force::BonusExp exp = potential_force::ComputeBonusExp(10, 12, c.itemLevel, c.rate);
        EXPECT_EQ(exp.first, c.first) << c.itemLevel << " at " << c.rate;
        EXPECT_EQ(exp.second, c.second) << c.itemLevel << " at " << c.rate;
        EXPECT_EQ(exp.warning, c.warning) << c.itemLevel;
    }
    EXPECT_EQ(potential_force::ComputeBonusExp(99, 12, 10, 100).first, 0) << "no row for the level";
}

class PotentialForceTest : public SmithWindowFixture {
protected:
    void SetUp() override {
        SmithWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        PotentialForceSession::Instance().Reset();
    }
    void TearDown() override {
        ClosePotentialForceWnd();
        ClosePotentialForceListWnd();
        SmithWindowFixture::TearDown();
    }
    // The smith's list, the row of serial chosen: his potentials open the window.
    void SmithOffersPotentials(int32_t row, uint32_t serial) {
        ReceiveBag();
        for (const std::vector<uint8_t>& r : smith_test::SmithChoice(session_, realm::kSmithChoicePotentialForce)) {
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 8020) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
        ASSERT_TRUE(PollUntil([] { return IsPotentialForceListWndOpen(); }));
        hand_->Click(test_hand::ListRow(CPotentialForceListWnd::Instance().List(), row));
        ClickButton(CPotentialForceListWnd::Instance(), kIdOk);
        const std::vector<uint8_t>* asked = connection_.AwaitAnswer(8021);
        ASSERT_NE(asked, nullptr);
        ASSERT_EQ(Be32(*asked, 2), serial);
        PeerAnswers(*asked);
        ASSERT_TRUE(PollUntil([] { return IsPotentialForceWndOpen(); }));
    }
    // The player's answer in the window's question box.
    void Answer(CPotentialForceWnd&, int32_t id) { AnswerBox(id); }
    static std::u16string LastChatLine() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? std::u16string{} : std::u16string(lines.back()->text);
    }
};

TEST_F(PotentialForceTest, ThePotentialIsAppliedAfterTheQuestionAndTheCastAndTheListComesBack) {
    SmithOffersPotentials(0, 1250);
    CPotentialForceWnd& w = CPotentialForceWnd::Instance();
    EXPECT_FALSE(CPotentialForceListWnd::Instance().IsVisible()) << "the list hides behind the window";
    EXPECT_EQ(w.Icon().serial, 1250);
    ASSERT_EQ(w.List().EntryCount(), 2);
    EXPECT_EQ(w.List().GetEntry(0)->id, 6101);
    EXPECT_EQ(w.List().GetCurSel(), 0) << "the first potential is selected";
    ASSERT_EQ(w.Lines().size(), 1u);
    EXPECT_EQ(w.Lines()[0].highest, u"+4");
    // The second potential: its own range.
    hand_->Click(test_hand::ListRow(w.List(), 1));
    ASSERT_EQ(w.Lines().size(), 1u);
    EXPECT_EQ(w.Lines()[0].lowest, u"-3 ");
    EXPECT_EQ(w.Lines()[0].highest, u"+2");
    EXPECT_FALSE(w.BonusNumbers().IsVisible()) << "the smith works without bonus";

    // OK asks first; Cancel brings the window back and nothing goes out.
    ClickButton(w, kIdOk);
    ASSERT_TRUE(w.QuestionOpen());
    EXPECT_FALSE(w.IsVisible());
    ClickButton(w, kIdOk);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "one question at a time";
    Answer(w, kIdCancel);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.forceHidden, 0);
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();

    // OK again: the cast keeps the window hidden for at most 5 s, then the
    // request goes out.
    ClickButton(w, kIdOk);
    // The answer starts the cast; no cast effect plays in the test, so the
    // frames after the press end it at once and the request goes out.
    Answer(w, potential_force::kAnswer);
    EXPECT_FALSE(w.IsVisible());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8023);
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->size(), 2u + 4 + 4 + 1 + 1 + 2 + 2);
    EXPECT_EQ(Be32(*sent, 2), 1250u) << "the chosen item";
    EXPECT_EQ(Be32(*sent, 6), 6102u) << "the chosen potential";
    EXPECT_EQ((*sent)[12] << 8 | (*sent)[13], 100) << "the active bonus rate";
    EXPECT_EQ((*sent)[14] << 8 | (*sent)[15], 100) << "the session's rate";
    EXPECT_EQ(w.CastStart(), 0u);

    // The blade leaves the bag before the answer: the answer still names the
    // piece the request was for.
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(2510, 1250)));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1250) == nullptr; }));
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsPotentialForceWndOpen(); }));
    EXPECT_EQ(LastChatLine(), u"Rune blade" + LookupTextF("%s", "GAME_POTENTIALFORCE_OK"));
    EXPECT_TRUE(CPotentialForceListWnd::Instance().IsVisible()) << "back to the list";
    EXPECT_EQ(connection_.AwaitAnswer(8025), nullptr) << "the list is still open";
}

TEST_F(PotentialForceTest, ARefusalEndsBothWindowsAndTheSession) {
    SmithOffersPotentials(0, 1250);
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8024).U8(0xFD).U16(0).Record()));
    ASSERT_TRUE(PollUntil([] { return !IsPotentialForceOpen(); }));
    EXPECT_NE(connection_.AwaitAnswer(8025), nullptr) << "closing the last window ends the session";
    EXPECT_EQ(connection_.AwaitAnswer(8023), nullptr);
}

TEST_F(PotentialForceTest, AChosenItemNoLongerOwnedClosesTheWindow) {
    SmithOffersPotentials(0, 1250);
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(2510, 1250)));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1250) == nullptr; }));
    RefreshPotentialForceWnd();
    EXPECT_FALSE(IsPotentialForceWndOpen());
    EXPECT_TRUE(CPotentialForceListWnd::Instance().IsVisible());
}

}  // namespace
