// The hair try-on window: the candidates of each use, the style groups and
// the wrapping row steps, the message pages, and the road from the realm's
// hair tickets (the opening 1558) through the confirmed choice (1559, read
// back field by field) to the answer (1560) that changes the own hair and
// closes the window; a close without a choice sends the cancel form.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/thread/frame_timer.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "tools/realm/hair_salon_session.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/shop/tests/shop_preview_fixture.h"
#include "windows/shop/hair_try_on_model.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

CHairInfoContainer HairTable() {
    CHairInfoContainer table;
    const std::string rows = tools::ShopSampleHairInfo() + "6753,1,9,0,0,Crown,High,,\r\n";
    EXPECT_TRUE(table.Load(rows.data(), rows.size()));
    return table;
}

TEST(HairTryOnModelTest, CandidatesOfEachUse) {
    const CHairInfoContainer table = HairTable();
    const HairOwnLook own{0, 0, 0};
    struct Case {
        int32_t mode, a, b;
        std::vector<int32_t> bag;
        std::vector<int32_t> candidates;
    };
    const Case cases[] = {
        // Hair items in the bags (held twice: listed twice); the "-" entry first;
        // 6753 is for the other sex only, 5001 no hair item.
        {hair_mode::kItem, -1, -1, {6751, 5001, 6750, 6751, 6753}, {-1, 6751, 6750, 6751}},
        {hair_mode::kItem, -1, -1, {}, {-1}},
        // The hairdresser: the key of the current style's entry.
        {hair_mode::kSalon, -1, -1, {}, {6752}},
        {hair_mode::kSalon, 99, 0, {}, {}},
        // The catalogue: every key for the sex, in key order.
        {hair_mode::kCatalogue, -1, -1, {}, {-1, 6750, 6751, 6752}},
        {hair_mode::kPreview, 6751, -1, {}, {6751}},
        {hair_mode::kPreview, 6753, -1, {}, {}},
    };
    for (const Case& c : cases) {
        HairTryOnModel m;
        m.SetMode(c.mode, c.a, c.b);
        m.BuildCandidates(table, own, c.bag);
        EXPECT_EQ(m.Candidates(), c.candidates) << c.mode << " " << c.a;
    }
    HairTryOnModel salon;
    salon.SetMode(hair_mode::kSalon, -1, -1);
    salon.BuildCandidates(table, own, {});
    EXPECT_EQ(salon.ItemParam(), 6752);
    EXPECT_EQ(salon.GroupParam(), 0);
    salon.Select(table, own.sex);
    ASSERT_NE(salon.Selected(), nullptr);
    EXPECT_TRUE(salon.SameAsOwn(own)) << "the hairdresser starts on the own hair";
    EXPECT_FALSE(salon.RowEnabled(0)) << "no item row at the hairdresser";
    EXPECT_TRUE(salon.RowEnabled(2));
}

TEST(HairTryOnModelTest, GroupsAndWrappingSteps) {
    const CHairInfoContainer table = HairTable();
    HairTryOnModel m;
    m.SetMode(hair_mode::kItem, -1, -1);
    m.BuildCandidates(table, HairOwnLook{0, 0, 0}, {6750});
    m.Select(table, 0);
    EXPECT_EQ(m.Selected(), nullptr) << "the \"-\" entry chooses nothing";
    EXPECT_FALSE(m.RowEnabled(1));
    m.StepItem(1);
    m.Select(table, 0);
    ASSERT_EQ(m.Groups().size(), 2u) << "wave and bob";
    EXPECT_EQ(m.Groups()[0].size(), 2u);
    EXPECT_EQ(m.Selected()->styleName, u"Wave");
    EXPECT_TRUE(m.RowEnabled(0));
    EXPECT_TRUE(m.RowEnabled(1));
    m.StepVariant(1);
    m.Select(table, 0);
    EXPECT_EQ(m.Selected()->colourName, u"Tied");
    // The left step on the first group goes to the last; the variant back to 0.
    m.StepGroup(-1);
    m.Select(table, 0);
    EXPECT_EQ(m.GroupIndex(), 1);
    EXPECT_EQ(m.VariantIndex(), 0);
    EXPECT_EQ(m.Selected()->styleName, u"Bob");
    m.StepVariant(-1);
    m.Select(table, 0);
    EXPECT_EQ(m.Selected()->colourName, u"Layered");
    m.StepItem(1);  // wraps to "-"
    m.Select(table, 0);
    EXPECT_EQ(m.ItemIndex(), 0);
    EXPECT_EQ(m.Selected(), nullptr);
}

TEST(HairTryOnModelTest, MessagePages) {
    const std::vector<std::u16string> lines = HairMessageLines(u"one$Rtwo$Rthree$Rfour$Rfive");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(HairMessagePage(lines, 0), u"one\ntwo\nthree");
    EXPECT_EQ(HairMessagePage(lines, 1), u"two\nthree\nfour");
    EXPECT_EQ(HairMessagePage(lines, 4), u"five");
    EXPECT_EQ(HairMessagePage(lines, 9), u"");
    EXPECT_TRUE(HairMessageLines(u"").empty());
}

class HairTryOnWindowTest : public ShopPreviewFixture {
protected:
    void SetUp() override {
        ShopPreviewFixture::SetUp();
        game_test::LoadItems({{6750, "USE", {}}, {6751, "USE", {}}, {6752, "USE", {}}, {5003, "HELM", {}}});
        const std::string rows = tools::ShopSampleHairInfo();
        ASSERT_TRUE(CHairInfoContainer::Instance().Load(rows.data(), rows.size()));
        CHairTryOnWindow::Instance().Reset();
    }
    void TearDown() override {
        CHairTryOnWindow::Instance().Reset();
        ShopPreviewFixture::TearDown();
    }
    // The realm's answer to a chat line.
    // The 1559 records the peer has read once a later marker record (1566)
    // sent by the client came in: nothing sent before it is still on its way.
    size_t HairChangesHeard() {
        SendDeferredEvent1566();
        EXPECT_NE(connection_.AwaitAnswer(1566), nullptr);
        const auto& got = connection_.Peer().Log().received;
        return static_cast<size_t>(std::count(got.begin(), got.end(), 1559));
    }
    void RealmAnswersChat(const std::string& line) { PeerSends(salon_.AnswerChat(line)); }
    realm::HairSalonSession salon_;
};

TEST_F(HairTryOnWindowTest, ATicketsHairIsChosenConfirmedAndGranted) {
    EnterWithBag();
    RealmAnswersChat("/hairticket");
    CHairTryOnWindow& w = CHairTryOnWindow::Instance();
    ASSERT_TRUE(PollUntil([&w] { return w.IsOpen(); }));
    EXPECT_EQ(w.Model().Mode(), hair_mode::kItem);
    EXPECT_EQ(std::u16string(w.GetText()), u"Change your hair");
    ASSERT_EQ(w.List().GetCount(), 3) << "\"-\" and both tickets";
    EXPECT_EQ(std::u16string(w.List().GetItemText(1)), u"Item6750");
    EXPECT_FALSE(w.OkEnabled()) << "nothing chosen yet";
    EXPECT_EQ(w.RowName(1), u"-");
    EXPECT_NE(CCharaMngForCli::Get()->FindFirstPreviewChara(), nullptr) << "the preview character";

    // The list's second row: the wave ticket's first style, its five-line message.
    hand_->Click(test_hand::ListRow(w.List(), 1));
    EXPECT_EQ(w.RowName(0), u"Item6750");
    EXPECT_EQ(w.RowName(1), u"Wave");
    EXPECT_EQ(w.RowName(2), u"Soft");
    EXPECT_EQ(w.MessageText(),
              u"Soft waves that fall to the shoulders.\nThe ticket is used up by the change.\nWaves suit a wanderer.");
    // The bar's lower arrow scrolls the message by a line.
    const vanta::CScrollBar& bar = w.MessageBar();
    hand_->Click(test_hand::At(bar, platform::Point{bar.Width() / 2, bar.Height() - 4}));
    EXPECT_EQ(w.MessageText(),
              u"The ticket is used up by the change.\nWaves suit a wanderer.\nThey keep their shape in the rain.");
    EXPECT_TRUE(w.OkEnabled());
    EXPECT_TRUE(w.RowButtonEnabled(0));
    const auto* preview = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindFirstPreviewChara());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetBaseInfo().hairStyle, 6) << "the preview wears the wave";

    // The variant's right button: tied; OK asks first, its OK sends the change.
    hand_->Click(test_hand::ControlById(w, CHairTryOnWindow::kRowRight + 2));
    EXPECT_EQ(w.RowName(2), u"Tied");
    hand_->Click(test_hand::ControlById(w, 1));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Use Item6750 for the style Wave (Tied)?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* change = connection_.AwaitAnswer(1559);
    ASSERT_NE(change, nullptr);
    ASSERT_EQ(change->size(), 10u);
    EXPECT_EQ(Be32(*change, 2), realm::kRealmWaveTicketSerial);
    EXPECT_EQ(((*change)[6] << 8) | (*change)[7], 6) << "style";
    EXPECT_EQ(((*change)[8] << 8) | (*change)[9], 1) << "second part";
    EXPECT_TRUE(w.RequestSent());
    EXPECT_TRUE(w.IsOpen()) << "open until the answer";

    // The realm grants it: the own hair changes and the window closes.
    for (const std::vector<uint8_t>& r : salon_.Answer(*change)) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(PollUntil([&w] { return !w.IsOpen(); }));
    EXPECT_EQ(GetOwnPlayerInfo().base.hairStyle, 6);
    EXPECT_EQ(GetOwnPlayerInfo().base.secondHairStyle, 1);
    EXPECT_EQ(CCharaMngForCli::Get()->FindFirstPreviewChara(), nullptr) << "the preview characters let go";
    EXPECT_EQ(HairChangesHeard(), 1u) << "no cancel after a sent request";
}

TEST_F(HairTryOnWindowTest, TheHairdresserStartsOnTheOwnHairAndACloseCancels) {
    EnterWithBag();
    RealmAnswersChat("/hairsalon");
    CHairTryOnWindow& w = CHairTryOnWindow::Instance();
    ASSERT_TRUE(PollUntil([&w] { return w.IsOpen(); }));
    EXPECT_EQ(w.Model().Mode(), hair_mode::kSalon);
    EXPECT_FALSE(w.List().IsVisible()) << "no list at the hairdresser";
    EXPECT_EQ(w.RowName(1), u"Natural");
    EXPECT_EQ(w.RowName(2), u"Loose");
    const auto* own = dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetBaseInfo().hairStyle, 0) << "the realm's character";
    EXPECT_EQ(own->GetBaseInfo().secondHairStyle, 0);
    EXPECT_TRUE(w.SameNoteShown()) << "the hair the character has";
    EXPECT_FALSE(w.OkEnabled());
    hand_->Click(test_hand::ControlById(w, CHairTryOnWindow::kRowRight + 2));
    EXPECT_EQ(w.RowName(2), u"Parted");
    EXPECT_FALSE(w.SameNoteShown());
    EXPECT_TRUE(w.OkEnabled());
    // A second opening in mode 2 leaves the hairdresser as it is.
    OpenHairTryOnWindow(hair_mode::kCatalogue, -1, -1);
    EXPECT_EQ(w.Model().Mode(), hair_mode::kSalon);
    // The cancel button: the cancel form goes out.
    hand_->Click(test_hand::ControlById(w, 2));
    ASSERT_TRUE(PollUntil([&w] { return !w.IsOpen(); }));
    const std::vector<uint8_t>* cancel = connection_.AwaitAnswer(1559);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(Be32(*cancel, 2), 0xFFFFFFFFu);
    EXPECT_EQ(((*cancel)[6] << 8) | (*cancel)[7], 0xFFFF);
    EXPECT_EQ(((*cancel)[8] << 8) | (*cancel)[9], 0xFFFF);
}

// A refused change writes the error line and closes the window; a preview
// (mode 3) opened while the catalogue is open switches it.
TEST_F(HairTryOnWindowTest, RefusalsAndModeSwitches) {
    EnterWithBag();
    CHairTryOnWindow& w = CHairTryOnWindow::Instance();
    RealmAnswersChat("/haircatalogue");
    ASSERT_TRUE(PollUntil([&w] { return w.IsOpen(); }));
    EXPECT_EQ(w.Model().Mode(), hair_mode::kCatalogue);
    EXPECT_FALSE(w.OkEnabled());
    OpenHairTryOnWindow(hair_mode::kPreview, 6751, -1);
    EXPECT_EQ(w.Model().Mode(), hair_mode::kPreview);
    EXPECT_EQ(std::u16string(w.GetText()), u"Hair preview");
    EXPECT_EQ(w.RowName(1), u"Braid");
    std::vector<uint8_t> refused = {0x06, 0x18};  // 1560: result -1, then four zero fields
    for (int i = 0; i < 16; ++i) refused.push_back(i < 4 ? 0xFF : 0);
    ASSERT_TRUE(connection_.Peer().Send(refused));
    ASSERT_TRUE(PollUntil([&w] { return !w.IsOpen(); }));
    std::u16string last;
    for (const auto& line : GetChatLogLines()) last = line->text;
    EXPECT_EQ(last, u"The hair could not be changed.");
    EXPECT_EQ(HairChangesHeard(), 0u) << "previews send no cancel";
}

// The wheel over the preview zooms it, with the client's window away from
// the screen's corner as the hand places it; the wheel elsewhere leaves it.
TEST_F(HairTryOnWindowTest, TheWheelOverThePreviewZoomsIt) {
    EnterWithBag();
    RealmAnswersChat("/hairsalon");
    CHairTryOnWindow& w = CHairTryOnWindow::Instance();
    ASSERT_TRUE(PollUntil([&w] { return w.IsOpen(); }));
    const vanta::Rect box = w.PreviewBox();
    ASSERT_GT(box.right - box.left, 8);
    SetFrameDeltaTime(0.02f);
    const float before = w.GetCamera().GetZoom();
    hand_->Wheel(test_hand::At(w, platform::Rect{box.left, box.top, box.right, box.bottom}), 1);
    const float zoomed = w.GetCamera().GetZoom();
    EXPECT_GT(zoomed, before) << "a notch away from the player over the preview";
    hand_->Wheel(test_hand::At(w.GetAbsRect().right + 40, w.GetAbsRect().top + 10), 1);
    EXPECT_FLOAT_EQ(w.GetCamera().GetZoom(), zoomed) << "the wheel beside the window";
    SetFrameDeltaTime(0.0f);
}

}  // namespace
