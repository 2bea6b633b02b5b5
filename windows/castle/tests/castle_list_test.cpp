// The castle list: the realm's first page opens it through its handler, the
// rows show the castles (key marks on keyed ones), next and previous ask the
// realm for pages (wrapping round, one request at a time), an admission to
// another ring's keyed castle is refused locally, one to an open castle goes
// to the realm whose answer closes the window, and closing sends 8205.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "tools/garden_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/item_session.h"
#include "tools/realm/social_lists.h"
#include "ui/framework/msg_box.h"
#include "windows/castle/castle_list_wnd.h"
#include "windows/garden/tests/housing_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

class CastleListTest : public HousingWindowFixture {
protected:
    void SetUp() override {
        HousingWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        ResetFCastleInfo();
        CastleListData::Instance().Reset();
        ResetCastleListPlace();
        RegisterCastleListWindow();
        CRingMng::GetInstance().ringId = static_cast<int32_t>(realm::kRealmRingId);
        GetFCastleInfo().ringValue = 1;
        GetFCastleInfo().castleName = u"Skyhold";
    }
    void TearDown() override {
        CloseCastleListWnd();
        CloseAllMsgBoxes();
        CastleListData::Instance().Reset();
        CRingMng::GetInstance().ringId = 0;
        ResetFCastleInfo();
        KillRootTask();
        HousingWindowFixture::TearDown();
    }
    // The realm's answer to a request the client sent.
    void Answer(const std::vector<uint8_t>& request) {
        std::vector<std::vector<uint8_t>> out;
        ASSERT_TRUE(realm_.AnswerCastleList(request, out));
        for (const std::vector<uint8_t>& r : out) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    void OpenFirstPage() {
        ASSERT_TRUE(connection_.Peer().Send(realm::RealmCastleListPage(1, 0)));
        ASSERT_TRUE(PollUntil([] { return IsCastleListWndOpen(); }));
    }
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    realm::ItemSession realm_;
};

TEST_F(CastleListTest, TheRealmsPagesFillTheRowsAndThePageButtonsWrapRound) {
    OpenFirstPage();
    CCastleListWnd& w = CCastleListWnd::Instance();
    EXPECT_EQ(w.FilledRows(), 15);
    EXPECT_EQ(Text(w.Cell(0, 0)), u"Skyhold");
    EXPECT_EQ(Text(w.Cell(0, 2)), u"Oakshield");
    EXPECT_EQ(Text(w.Cell(1, 3)), u"Members only on weekends");
    EXPECT_EQ(Text(w.PageText()), u"1 / 2");
    EXPECT_EQ(Text(w.OwnCastleName()), u"Skyhold");
    EXPECT_TRUE(w.OwnAdmission().IsEnabled()) << "the ring holds its castle";
    EXPECT_FALSE(w.Key(0).IsVisible());
    EXPECT_TRUE(w.Key(3).IsVisible()) << "a keyed castle";
    EXPECT_TRUE(w.Admission(14).IsVisible());

    // Previous from page 0 asks for the last page; a second press waits.
    hand_->Click(test_hand::ControlById(w, CCastleListWnd::kPreviousId));
    hand_->Click(test_hand::ControlById(w, CCastleListWnd::kNextId));
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(8206);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be32(*request, 2), 0u);
    EXPECT_EQ(Be32(*request, 6), 1u) << "the last of two pages";
    EXPECT_TRUE(CastleListData::Instance().pending);
    Answer(*request);
    ASSERT_TRUE(PollUntil([&w] { return Text(w.PageText()) == u"2 / 2"; }));
    EXPECT_FALSE(CastleListData::Instance().pending);
    EXPECT_EQ(w.FilledRows(), 3);
    EXPECT_EQ(Text(w.Cell(0, 0)), u"Highmoor");
    EXPECT_FALSE(w.Admission(3).IsVisible());
    EXPECT_EQ(Text(w.Cell(3, 0)), u"");
    int polls = 0;
    PollUntil([&polls] { return ++polls > 2000; });
    const auto& ids = connection_.Peer().Log().received;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 8206), 1) << "the next press while pending sent nothing";

    // Next from the last page asks for page 0 again.
    hand_->Click(test_hand::ControlById(w, CCastleListWnd::kNextId));
    request = connection_.AwaitAnswer(8206);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be32(*request, 6), 0u);
}

TEST_F(CastleListTest, AdmissionsAreCheckedAndASuccessClosesTheWindow) {
    OpenFirstPage();
    CCastleListWnd& w = CCastleListWnd::Instance();
    // Row 3 is another ring's keyed castle: refused here, nothing sent.
    hand_->Click(test_hand::ControlById(w, CCastleListWnd::kFirstAdmissionId + 3));
    EXPECT_FALSE(GetOpenMsgBoxes().empty());
    CloseAllMsgBoxes();
    // Row 1 is open to visitors.
    hand_->Click(test_hand::ControlById(w, CCastleListWnd::kFirstAdmissionId + 1));
    const std::vector<uint8_t>* visit = connection_.AwaitAnswer(8210);
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(Be32(*visit, 2), 501u) << "the row's ring";
    const auto& ids = connection_.Peer().Log().received;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 8210), 1);
    Answer(*visit);
    ASSERT_TRUE(PollUntil([] { return !IsCastleListWndOpen(); })) << "a granted admission closes the list";
    const std::vector<uint8_t>* close = connection_.AwaitAnswer(8205);
    EXPECT_NE(close, nullptr) << "closing tells the server";
    EXPECT_TRUE(CastleListData::Instance().entries.empty());
}

TEST_F(CastleListTest, WithoutARingTheOwnCastleIsOffAndAnEmptyNameEndsTheRows) {
    CRingMng::GetInstance().ringId = 0;
    std::vector<realm::CastleListRow> rows(3);
    rows[0].castleName = "First";
    rows[2].castleName = "After the gap";
    ASSERT_TRUE(connection_.Peer().Send(realm::CastleListPageRecord(5, 0, 1, rows)));
    ASSERT_TRUE(PollUntil([] { return IsCastleListWndOpen(); }));
    CCastleListWnd& w = CCastleListWnd::Instance();
    EXPECT_EQ(w.FilledRows(), 1) << "the empty name ends the rows";
    EXPECT_FALSE(w.Admission(2).IsVisible());
    EXPECT_FALSE(w.OwnAdmission().IsEnabled());
    EXPECT_EQ(Text(w.OwnCastleName()), u"");
    // The headers are plain column captions: the pieces without a sort mark.
    vanta::ImageRecord plain{};
    ASSERT_EQ(vanta::LookupUiSpriteImage(1431, &plain), 1);
    for (int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(w.Header(c).parts[0].source.left, plain.source.left) << c;
        EXPECT_EQ(w.Header(c).parts[0].source.top, plain.source.top) << c;
        EXPECT_FALSE(w.Header(c).IsEnabled()) << c;
    }
    // The same stamp again changes no rows.
    rows[1].castleName = "Second";
    ASSERT_TRUE(connection_.Peer().Send(realm::CastleListPageRecord(5, 0, 1, rows)));
    ASSERT_TRUE(connection_.Peer().Send(realm::CastleListPageRecord(6, 0, 1, rows)));
    ASSERT_TRUE(PollUntil([&w] { return w.FilledRows() == 3; })) << "a new stamp takes the page over";
}

}  // namespace
