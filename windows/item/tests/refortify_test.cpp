// The re-fortify window: the lines of each category and kind, how a line
// reads, the picks; and the road from the realm's smith (his list, the
// chosen item's status kinds) through the picks and their previews, the
// question and the cast to the request the realm reads (8046) and its
// answer, which closes both windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/realm/player_records.h"
#include "tools/realm/smith_improve.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/refortify_session.h"
#include "windows/item/refortify_window.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_window_fixture.h"
#include "windows/item/tests/smith_test_steps.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

TEST(ReFortifyRulesTest, EachKindShowsTheLinesOfItsCategory) {
    using refortify::LineRule;
    using Rules = std::vector<LineRule>;
    struct Case {
        int32_t category, kind;
        Rules lines;
    };
    for (const Case& c : {Case{0, 0, {}}, Case{1, 0, {{0, 0}}}, Case{2, 0, {{0, 0}}},
                          Case{0, 1, {{1, 1}, {2, 1}, {3, 1}}}, Case{1, 1, {{5, 5}}},
                          Case{2, 1, {{1, 1}, {2, 2}, {3, 3}, {5, 5}}}, Case{0, 2, {{4, 4}}}, Case{1, 2, {{6, 6}}},
                          Case{2, 2, {{4, 4}, {6, 6}}}, Case{0, 3, {{7, 7}}}, Case{1, 3, {{8, 8}}},
                          Case{2, 3, {{7, 7}, {8, 8}}}, Case{0, 4, {{9, 9}}}, Case{2, 9, {{14, 14}}},
                          Case{1, 10, {}}, Case{1, -1, {}}, Case{-1, 1, {}}}) {
        EXPECT_EQ(refortify::LinesOf(c.category, c.kind), c.lines) << c.category << "/" << c.kind;
    }
    EXPECT_STREQ(refortify::StatusKey(7), "GAME_ITEM_STATUS_14");
    EXPECT_STREQ(refortify::StatusKey(14), "GAME_ITEM_ATTR_6");
    EXPECT_EQ(refortify::StatusKey(15), nullptr);
}

TEST(ReFortifyRulesTest, CategoriesByTypeCode) {
    for (const auto& [code, category] : std::vector<std::pair<int32_t, int32_t>>{
             {92, -1}, {93, 0}, {109, 0}, {110, -1}, {130, 0}, {54, 1}, {62, -1}, {64, 1}, {81, 1}, {127, 1},
             {122, 2}, {125, 2}, {126, -1}, {0, -1}}) {
        EXPECT_EQ(ReFortifyCategoryOf(code), category) << code;
    }
}

TEST(ReFortifyRulesTest, ALineShowsItsChangeSignedAndColouredAndAlwaysItsValue) {
    const ReFortifyLine fall = refortify::MakeLine(-4, u"Guard", 0);
    EXPECT_EQ(fall.change, u"- 4");
    EXPECT_EQ(fall.changeColour, refortify::kFallColour);
    EXPECT_EQ(fall.value, u"0");
    const ReFortifyLine rise = refortify::MakeLine(12, u"Guard", 7);
    EXPECT_EQ(rise.change, u"+ 12");
    EXPECT_EQ(rise.changeColour, refortify::kRiseColour);
    EXPECT_EQ(rise.value, u"7");
    EXPECT_EQ(rise.nameColour, refortify::kTextColour);
    EXPECT_TRUE(refortify::MakeLine(0, u"Guard", 3).change.empty());
}

TEST(ReFortifyRulesTest, PicksStopAtTheMaximum) {
    refortify::Picks picks;
    picks.Reset(0);
    EXPECT_TRUE(picks.Full()) << "level 0 allows no pick";
    EXPECT_FALSE(picks.Add(1));
    picks.Reset(2);
    EXPECT_TRUE(picks.Add(1));
    EXPECT_FALSE(picks.Add(10)) << "no kind 10";
    EXPECT_TRUE(picks.Add(0));
    EXPECT_FALSE(picks.Add(3)) << "further picks are ignored";
    EXPECT_EQ(picks.Bytes(), (std::vector<uint8_t>{2, 1}));
    picks.Reset(99);
    EXPECT_EQ(picks.Maximum(), refortify::kMaxPicks) << "no more than one request carries";
}

class ReFortifyTest : public SmithWindowFixture {
protected:
    void SetUp() override {
        SmithWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        ReFortifySession::Instance().Reset();
        // The list reaches a closed list window a frame later.
        previousWorld_ = SetEventWorld(std::make_unique<ShellEventWorld>());
    }
    void TearDown() override {
        CloseReFortifyWnd();
        CloseReFortifyListWnd();
        ClearDeferredEvents();
        SetEventWorld(std::move(previousWorld_));
        SmithWindowFixture::TearDown();
    }
    // The smith's list, the row of serial chosen: his status kinds open the
    // window.
    void SmithOffersKinds(int32_t row, uint32_t serial) {
        // The bag once: the smith hands his pieces over the first time only.
        if (!bagReceived_) ReceiveBag();
        bagReceived_ = true;
        for (const std::vector<uint8_t>& r : smith_test::SmithChoice(session_, realm::kSmithChoiceReFortify)) {
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 8040) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
        ASSERT_TRUE(PollUntil([] {
            ProcessDeferredEvents();
            return IsReFortifyListWndOpen();
        }));
        hand_->Click(test_hand::ListRow(CReFortifyListWnd::Instance().List(), row));
        ClickButton(CReFortifyListWnd::Instance(), kIdOk);
        const std::vector<uint8_t>* asked = connection_.AwaitAnswer(8042);
        ASSERT_NE(asked, nullptr);
        ASSERT_EQ(Be32(*asked, 2), serial);
        PeerAnswers(*asked);
        ASSERT_TRUE(PollUntil([] { return IsReFortifyWndOpen(); }));
    }
    // Pick button k; the realm's preview comes back.
    void PickAndPreview(CReFortifyWnd& w, int32_t button, const std::vector<uint8_t>& picksSent) {
        const int32_t before = w.Picks().Count();
        hand_->Click(w.PickButton(button));
        ASSERT_EQ(w.Picks().Count(), before + 1) << "pick button " << button;
        const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8044);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(Be32(*sent, 2), 1251u);
        ASSERT_EQ(sent->size(), 7 + picksSent.size());
        EXPECT_EQ((*sent)[6], picksSent.size());
        EXPECT_EQ(std::vector<uint8_t>(sent->begin() + 7, sent->end()), picksSent);
        PeerAnswers(*sent);
    }
    // The player's answer in the window's question box.
    void Answer(CReFortifyWnd&, int32_t id) { AnswerBox(id); }
    static std::u16string LastChatLine() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? std::u16string{} : std::u16string(lines.back()->text);
    }
    static std::u16string T(const char* key) { return LookupTextF("%s", key); }
    std::unique_ptr<EventWorld> previousWorld_;
    bool bagReceived_ = false;
};

TEST_F(ReFortifyTest, PicksArePreviewedAndTheRequestGoesOutAfterTheQuestionAndTheCast) {
    // The mail at +2 (second row): armor, two picks.
    SmithOffersKinds(1, 1251);
    CReFortifyWnd& w = CReFortifyWnd::Instance();
    EXPECT_FALSE(CReFortifyListWnd::Instance().IsVisible()) << "the list hides behind the window";
    EXPECT_EQ(w.Icon().serial, 1251);
    EXPECT_EQ(ReFortifySession::Instance().Category(), 1);
    // The smith offers the kinds 0, 1, 2 and 4.
    ASSERT_EQ(w.List().EntryCount(), 4);
    EXPECT_EQ(w.List().GetEntry(0)->id, 90000043);
    EXPECT_EQ(w.List().GetEntry(3)->id, 90000047);
    for (int32_t k = 0; k < kReFortifyPickButtons; ++k) EXPECT_EQ(w.PickButton(k).IsVisible(), k < 4) << k;
    // One line per kind for armor, with the mail's own values.
    ASSERT_EQ(w.Lines().size(), 4u);
    const std::vector<std::u16string> names = {T("GAME_ITEM_RISE_0"), T("GAME_ITEM_STATUS_4"),
                                               T("GAME_ITEM_STATUS_6"), T("GAME_ITEM_ATTR_1")};
    const std::vector<std::u16string> values = {u"30", u"12", u"4", u"5"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.Lines()[i].name, names[i]) << i;
        EXPECT_EQ(w.Lines()[i].value, values[i]) << i;
        EXPECT_TRUE(w.Lines()[i].change.empty()) << i;
    }
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_EQ(w.PickLimitText().GetText(), std::u16string(u"Picks: 0 of 2"));

    // Strength (kind 1), then HP (kind 0): each pick asks for its preview.
    PickAndPreview(w, 1, {2});
    ASSERT_TRUE(PollUntil([&w] { return !w.Lines()[1].change.empty(); }));
    EXPECT_EQ(w.Lines()[1].change, u"- 3") << "the guard's six loses three";
    EXPECT_EQ(w.Lines()[1].changeColour, refortify::kFallColour);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    PickAndPreview(w, 0, {2, 1});
    ASSERT_TRUE(PollUntil([&w] { return !w.Lines()[0].change.empty(); }));
    EXPECT_EQ(w.Lines()[0].change, u"+ 20");
    EXPECT_EQ(w.Lines()[0].changeColour, refortify::kRiseColour);
    EXPECT_TRUE(w.OkButton().IsEnabled()) << "all picks made";
    EXPECT_EQ(w.PickCountText().GetText(), std::u16string(u"Picks made: 2"));
    hand_->Click(w.PickButton(2));
    EXPECT_EQ(w.Picks().Count(), 2) << "no pick beyond the maximum";
    EXPECT_EQ(connection_.AwaitAnswer(8044), nullptr);

    // OK asks; Cancel brings the window back and nothing goes out.
    ClickButton(w, kReFortifyOkId);
    ASSERT_TRUE(w.QuestionOpen());
    EXPECT_FALSE(w.IsVisible());
    Answer(w, kIdCancel);
    EXPECT_TRUE(w.IsVisible());
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
    // OK again: the cast, then the request with the picks.
    ClickButton(w, kReFortifyOkId);
    // The answer starts the cast; no cast effect plays in the test, so the
    // frames after the press end it at once and the request goes out.
    Answer(w, kReFortifyAnswer);
    EXPECT_FALSE(w.IsVisible());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8046);
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->size(), 2u + 4 + 1 + 2);
    EXPECT_EQ(Be32(*sent, 2), 1251u);
    EXPECT_EQ((*sent)[6], 2);
    EXPECT_EQ((*sent)[7], 2);
    EXPECT_EQ((*sent)[8], 1);
    EXPECT_EQ(ReFortifySession::Instance().ChosenItemId(), 6102);

    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsReFortifyOpen(); }));
    EXPECT_EQ(LastChatLine(), u"Warden's mail" + T("GAME_REFORTIFY_OK"));
    EXPECT_NE(connection_.AwaitAnswer(8041), nullptr) << "the session ends";
    EXPECT_EQ(connection_.AwaitAnswer(5063), nullptr) << "the list was open: the window sent no end of its own";
}

TEST_F(ReFortifyTest, ResetClearsThePicksAndTheChangesAndDisablesOk) {
    SmithOffersKinds(1, 1251);
    CReFortifyWnd& w = CReFortifyWnd::Instance();
    PickAndPreview(w, 1, {2});
    PickAndPreview(w, 0, {2, 1});
    ASSERT_TRUE(PollUntil([&w] { return !w.Lines()[0].change.empty(); }));
    ASSERT_TRUE(w.OkButton().IsEnabled());
    ClickButton(w, kReFortifyResetId);
    EXPECT_EQ(w.Picks().Count(), 0);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    for (const ReFortifyLine& l : w.Lines()) EXPECT_TRUE(l.change.empty());
    hand_->Click(w.OkButton());
    EXPECT_FALSE(w.QuestionOpen()) << "OK waits for the picks";
    // Picking starts over from the first.
    PickAndPreview(w, 0, {1});
}

TEST_F(ReFortifyTest, AScrolledListPicksTheRowUnderTheButton) {
    SmithOffersKinds(1, 1251);
    // The server offers all ten kinds: the list scrolls.
    const std::vector<uint8_t> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8043).Bytes(all.data(), 10).Record()));
    CReFortifyWnd& w = CReFortifyWnd::Instance();
    ASSERT_TRUE(PollUntil([&w] { return w.List().EntryCount() == 10; }));
    // Two presses on the bar's lower arrow.
    const test_hand::At down(w.Bar(), w.Bar().downArrow);
    hand_->Click(down);
    hand_->Click(down);
    EXPECT_EQ(w.Bar().position, 2);
    EXPECT_EQ(w.List().top, 2);
    PickAndPreview(w, 0, {3});
}

TEST_F(ReFortifyTest, AnItemWithoutReinforcementAllowsNoPick) {
    // The blade (first row): a weapon at level 0.
    SmithOffersKinds(0, 1250);
    CReFortifyWnd& w = CReFortifyWnd::Instance();
    EXPECT_EQ(ReFortifySession::Instance().Category(), 0);
    EXPECT_EQ(w.Picks().Maximum(), 0);
    hand_->Click(w.PickButton(0));
    EXPECT_EQ(w.Picks().Count(), 0);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_EQ(connection_.AwaitAnswer(8044), nullptr);
    // Weapons show three lines for kind 1 and none for kind 0.
    EXPECT_EQ(w.Lines().size(), 3u + 1 + 1);
}

TEST_F(ReFortifyTest, AFailureIsReportedAndAChosenItemNoLongerOwnedClosesTheWindow) {
    SmithOffersKinds(1, 1251);
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8047).U32(1).Record()));
    ASSERT_TRUE(PollUntil([] { return !IsReFortifyOpen(); }));
    EXPECT_EQ(LastChatLine(), T("GAME_REFORTIFY_ERR"));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the failure's box";
    GetOpenMsgBoxes().back()->Destroy();

    // Once more: the item is no longer owned when the window refreshes.
    SmithOffersKinds(1, 1251);
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(2510, 1251)));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1251) == nullptr; }));
    CReFortifyWnd::Instance().Refresh();
    EXPECT_FALSE(IsReFortifyWndOpen());
    EXPECT_TRUE(CReFortifyListWnd::Instance().IsVisible()) << "back to the list";
}

}  // namespace
