// The face change view: the faces of a face ticket and their row layout,
// the row steps, the model part names of the preview, and the road from the
// realm's face ticket (its use answered by 7411) through the chosen face
// (7412, read back field by field) to the close message (7414); the
// emotion choice of the wink lesson (7431, 7433, 7432); preview-only use.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "data/motion_tables.h"
#include "game/item_kinds.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "tools/realm/face_change_session.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/shop/tests/shop_preview_fixture.h"
#include "windows/shop/face_change_model.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_preview.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The name stays empty because the model tests compare only numbers; the arguments follow the
// field order of FaceChangeEntry.
FaceChangeEntry FaceRow(int32_t item, int16_t face, int16_t model, uint8_t variant) {
    return FaceChangeEntry{item, face, model, variant, u""};
}

TEST(FaceChangeModelTest, ChoicesRowLayoutAndSteps) {
    // Item 1's rows are interleaved with those of items 2 and 3, so the filter has to pick them
    // out and keep their order. Its list becomes index 0 = face 110 (model 11, variant 0), 1 = 111
    // (model 11, variant 1), 2 = 112 (model 12) and 3 = 120 (model 13). The steps below count in
    // these indexes, not in rows.
    const std::vector<FaceChangeEntry> rows = {FaceRow(1, 110, 11, 0), FaceRow(2, 50, 1, 0), FaceRow(1, 111, 11, 1),
                                               FaceRow(1, 112, 12, 0), FaceRow(3, 1500, 5, 0), FaceRow(1, 120, 13, 0)};
    const FaceChoices two = FaceChoicesOfItem(rows, 1);
    ASSERT_EQ(two.list.size(), 4u);
    EXPECT_EQ(two.layout, 0) << "faces 105..999 only: two rows";
    EXPECT_TRUE(FaceRowOneEnabled(two));
    EXPECT_EQ(FaceChoicesOfItem(rows, 2).layout, 1) << "a face below 105: one row";
    EXPECT_EQ(FaceChoicesOfItem(rows, 3).layout, 1) << "a face of 1001..1999: one row";
    EXPECT_FALSE(FaceRowOneEnabled(FaceChoicesOfItem(rows, 2))) << "one choice";

    struct Step {
        int32_t from, command, to;
    };
    // A model step skips the variants of the same model: 9951 from index 0 passes 1, which is
    // still model 11, and lands on 2. 9952 from 2 lands on 0 and not on its direct neighbour 1. A
    // variant step stays within its model, so 9953 goes from 1 back to 0.
    const Step steps[] = {
        {0, 9951, 2},  // the next model
        {2, 9951, 3},
        {3, 9951, 0},  // wraps
        {2, 9952, 0},  // back to the previous model's first variant
        {0, 9953, 1},  // the next variant of the model
        {1, 9953, 0},
        {2, 9953, 2},  // a model with one variant stays
        {0, 9954, 1},
        {3, 9955, 0},
        {0, 9956, 3},
    };
    for (const Step& s : steps) EXPECT_EQ(StepFaceChoice(two.list, s.from, s.command), s.to) << s.from << " " << s.command;
    // An empty list also gives 0, which is no valid index there, so a caller must check the list
    // before using the result.
    EXPECT_EQ(StepFaceChoice({}, 0, 9951), 0);

    // The emotions keep the order they are given in: 99 stays second although it is the smaller
    // number.
    const FaceChoices emotions = EmotionChoices({101, 99});
    EXPECT_EQ(emotions.layout, 1);
    EXPECT_EQ(emotions.list[1].expression, 99);
    EXPECT_TRUE(FaceRowOneEnabled(emotions));
}

// In the plain face names the expression is the hundreds of the middle part and the face's last
// two digits end the name: face 102 with expression 2 gives 207 and 02. A face type puts its own
// text there instead, so expression 3 before "01" gives "02_301".
TEST(FaceChangeModelTest, PartNames) {
    EXPECT_EQ(FaceHairPartName(FaceLook{0, 0, 7, 3, -1}), "03_07_50") << "a human man's style 7";
    EXPECT_EQ(FaceHairPartName(FaceLook{0, 1, 7, 3, -1}), "03_07_03");
    EXPECT_EQ(FaceSecondHairPartName(FaceLook{0, 0, 7, 3, -1}), "");
    EXPECT_EQ(FaceSecondHairPartName(FaceLook{0, 0, 7, 3, 2}), "04_02_03");
    EXPECT_EQ(FacePartName(102, 2, 3, nullptr, nullptr), "02_207_02") << "race 3, face 102, expression 2";
    EXPECT_EQ(FacePartName(5, 0, 0, nullptr, nullptr), "02_00_05");
    EXPECT_EQ(FacePartName(5, 1, 1, nullptr, nullptr), "02_101_05");
    EXPECT_EQ(FacePartName(101, 0, 2, nullptr, nullptr), "02_03_01");
    EXPECT_EQ(FacePartName(5, 0, 4, nullptr, nullptr), "") << "no such race";
    const FaceTypeEntry type{1, "01", 100};
    EXPECT_EQ(FacePartName(1, 0, 0, &type, nullptr), "02_01");
    EXPECT_EQ(FacePartName(1, 3, 0, &type, nullptr), "02_301");
    const FaceChangeEntry row = FaceRow(9, 110, 11, 2);
    // The blank belongs to the name: model 11 is padded with a space, not a zero. The ending 02 is
    // the row's variant. Without its row, face 110 has no name at all, as the next check shows.
    EXPECT_EQ(FacePartName(110, 0, 0, nullptr, &row), "02_0 11_02");
    EXPECT_EQ(FacePartName(110, 0, 0, nullptr, nullptr), "");
}

class FaceChangeViewTest : public ShopPreviewFixture {
protected:
    // The base SetUp calls this while it builds the text table, before the rest of this class's
    // SetUp has run, so it must not rely on anything set there. The first row is the question the
    // face test expects in its message box.
    std::string ExtraTexts() const override {
        return "GAME_CAUTION_STRING,\"Change the face?\"\r\nFONT_3POINT_LEADER,\"...\"\r\n";
    }
    // The tables and the view are shared instances that outlive a test, so they are loaded and
    // reset here each time, after the base has set up the texts and tasks.
    void SetUp() override {
        ShopPreviewFixture::SetUp();
        game_test::LoadItems({{6753, "FACECHANGE", {}}, {6754, "EXEMOTION", {}}});
        const std::string faces = tools::ShopSampleFaceInfo();
        ASSERT_TRUE(CFaceChangeContainer::Instance().Load(faces.data(), faces.size(), 65001));
        const std::string emotions = "1,101,Wave,0,/wave,/wave,0,\r\n2,102,Bow,1,/bow,/bow,1,\r\n";
        ASSERT_TRUE(CEmotionContainer::Instance().Load(emotions.data(), emotions.size()));
        CFaceChangeViewWnd::Instance().Reset();
        // Clears the remembered item, so a serial left by an earlier test cannot satisfy the wink
        // lesson's check.
        SetFaceChangeItem(0);
    }
    // The view is reset first, while the player and the tasks that the base releases still exist.
    void TearDown() override {
        CFaceChangeViewWnd::Instance().Reset();
        ShopPreviewFixture::TearDown();
    }
    // The realm's side of the exchange. One object has to serve a whole test, since it gives the
    // ticket, answers the client's messages and remembers the last face.
    realm::FaceChangeSession faces_{realm::kOwnObjectIdBase};
};

TEST_F(FaceChangeViewTest, TheFaceTicketsFaceIsChosenAndSent) {
    EnterWithBag();
    PeerSends(faces_.AnswerChat("/faceticket"));
    // Records arrive asynchronously, so the ticket must be in the item manager before it can be
    // marked as in use.
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(realm::kRealmFaceTicketSerial) != nullptr; }));
    // The ticket's use: the item in use, the use message, the realm's answer.
    CCharaMngForCli::Get()->GetMyPlayerChara()->SetItemInUse(static_cast<int32_t>(realm::kRealmFaceTicketSerial));
    // Despite its name this call begins the exchange: it sends 7410, and the realm's answer to
    // that opens the view.
    SendFaceChangeEnd();
    const std::vector<uint8_t>* use = connection_.AwaitAnswer(7410);
    ASSERT_NE(use, nullptr);
    PeerSends(faces_.Answer(*use));
    CFaceChangeViewWnd& w = CFaceChangeViewWnd::Instance();
    ASSERT_TRUE(PollUntil([&w] { return w.IsOpen(); }));
    EXPECT_EQ(w.Kind(), 0);
    EXPECT_TRUE(w.OkShown());
    ASSERT_EQ(w.Choices().list.size(), 4u) << "the ticket's four faces";
    EXPECT_TRUE(w.RowTwoShown()) << "models and variants";
    EXPECT_EQ(w.RowText(1), u"Clear");
    EXPECT_EQ(w.FacePart(), "02_0 11_00");
    // Row two steps the variant within model 11, from index 0 to 1; row one then steps the model,
    // from 1 to 2.
    hand_->Click(test_hand::ControlById(w, CFaceChangeViewWnd::kRow2Right));
    EXPECT_EQ(w.ChoiceIndex(), 1);
    EXPECT_EQ(w.RowText(1), u"Soft");
    hand_->Click(test_hand::ControlById(w, CFaceChangeViewWnd::kRow1Right));
    EXPECT_EQ(w.ChoiceIndex(), 2) << "the next model";
    // OK only asks. The face goes out once the message box is confirmed.
    hand_->Click(test_hand::ControlById(w, CFaceChangeViewWnd::kOk));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Change the face?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* chosen = connection_.AwaitAnswer(7412);
    ASSERT_NE(chosen, nullptr);
    // Two bytes of message number, four of ticket serial, two of face, high byte first: 0x00 0x70
    // is face 112.
    ASSERT_EQ(chosen->size(), 8u);
    EXPECT_EQ(Be32(*chosen, 2), realm::kRealmFaceTicketSerial);
    EXPECT_EQ(((*chosen)[6] << 8) | (*chosen)[7], 112);
    // The view does not wait for the realm here: the answer to 7412 is sent only further down.
    EXPECT_FALSE(w.IsOpen()) << "a confirmed face closes the view";
    EXPECT_NE(connection_.AwaitAnswer(7414), nullptr) << "and its close tells the server";
    PeerSends(faces_.Answer(*chosen));
    EXPECT_EQ(faces_.LastFace(), 112);
}

// Unlike the face ticket, the lesson needs no use message from the client: the realm's answer to
// the chat line is enough to open the view.
TEST_F(FaceChangeViewTest, TheWinkLessonsEmotionIsLearned) {
    EnterWithBag();
    PeerSends(faces_.AnswerChat("/winklesson"));
    CFaceChangeViewWnd& w = CFaceChangeViewWnd::Instance();
    ASSERT_TRUE(PollUntil([&w] { return w.IsOpen(); }));
    EXPECT_EQ(w.Kind(), 1);
    EXPECT_EQ(GetFaceChangeItem(), static_cast<int32_t>(realm::kRealmWinkLessonSerial));
    EXPECT_FALSE(w.RowTwoShown()) << "one row of emotions";
    ASSERT_FALSE(w.Choices().list.empty());
    EXPECT_FALSE(w.LearnedShown());
    EXPECT_TRUE(w.OkEnabled());
    hand_->Click(test_hand::ControlById(w, CFaceChangeViewWnd::kOk));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Learn this emotion? The lesson is used up.");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* learned = connection_.AwaitAnswer(7433);
    ASSERT_NE(learned, nullptr);
    // The emotion takes four bytes where the face takes two, hence ten bytes instead of eight.
    ASSERT_EQ(learned->size(), 10u);
    EXPECT_EQ(Be32(*learned, 2), realm::kRealmWinkLessonSerial);
    EXPECT_EQ(static_cast<int32_t>(Be32(*learned, 6)), GetLearnedEmotionValue());
    // An emotion view reports its close with 7432, not with the face view's 7414.
    EXPECT_NE(connection_.AwaitAnswer(7432), nullptr);
}

// A shop's preview opens without the OK button; its cancel still tells the
// server; an open view is not reopened.
TEST_F(FaceChangeViewTest, APreviewHasNoOkButton) {
    EnterWithBag();
    // The preview opens within the call, with no record from the realm, so the test checks it
    // without polling.
    PreviewItem(FindKnownItem(6753), 0);
    CFaceChangeViewWnd& w = CFaceChangeViewWnd::Instance();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_TRUE(w.PreviewOnly());
    EXPECT_FALSE(w.OkShown());
    EXPECT_EQ(w.Choices().list.size(), 4u);
    // Asks for the other kind, and not as a preview, while the face preview is open; the request
    // must leave the kind at 0.
    OpenFaceChangeViewWnd(1, false);
    EXPECT_EQ(w.Kind(), 0) << "an open view is not switched";
    hand_->Click(test_hand::ControlById(w, CFaceChangeViewWnd::kCancel));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_NE(connection_.AwaitAnswer(7414), nullptr);
}

}  // namespace
