// The set expansion window: the description lines of an expansion; and the
// road from the realm's list (8362) through the choice, whose details are
// asked for once (8364 -> 8365), and the question to the request the realm
// reads (8366), whose answer closes the window (8363).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "engine3d/texture_file.h"
#include "platform/window/messages.h"
#include "tools/improve_samples.h"
#include "tools/realm/set_expansion_records.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/item/set_expansion_window.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The ASSERTs here leave only this helper, so the calling SetUp runs on after a failed load.
// googletest still skips the test body, because the fatal failure is recorded before it starts.
void LoadSetExpansionTables() {
    const std::string rows = "1,Garden gate,,,,1,,,,,,,,,,,,,,,,,,Outside,0,A gate$Rfor the garden\r\n" +
                             tools::SetExpansionSampleRows();
    ASSERT_TRUE(CExpansionContainer::Instance().Load(rows.data(), rows.size(), 65001));
    const std::string functions = tools::SetExpansionFuncSampleRows();
    ASSERT_TRUE(CExpansionFuncContainer::Instance().Load(functions.data(), functions.size(), 65001));
}

// The key is passed as an argument to a fixed "%s" format. Expectations built with it compare
// against whatever the loaded text table holds, so the table must be loaded before the call.
std::u16string SetExpansionKey(const char* key) { return LookupTextF("%s", key); }

// These tests need only the text table and the two expansion tables. They call the set_expansion
// functions directly, with no window and no realm.
class SetExpansionRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string texts = tools::ImproveSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        LoadSetExpansionTables();
    }
};

TEST_F(SetExpansionRulesTest, AnExpansionShowsItsNameDescriptionAndTheEffectsItsFunctionsHave) {
    // The two arrays run in parallel: function 21 at level 1, 99 at level 1, 22 at level 2.
    // Function 99 yields no line, so the five lines are one name, two of description and two
    // effects.
    const uint16_t functions[] = {21, 99, 22};
    const uint8_t levels[] = {1, 1, 2};
    const std::vector<ExpansionLine> lines = set_expansion::DescriptionLines(2, functions, levels, 3);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].label, SetExpansionKey("GAME_SETEXPANSION_LABEL_NAME"));
    EXPECT_EQ(lines[0].value, u"Stall awning");
    EXPECT_EQ(lines[1].label, SetExpansionKey("GAME_SETEXPANSION_LABEL_INFO"));
    // Taking a mark out puts no space in its place, hence "stall.Buyers". This line is 45
    // characters long; the next word would make it 48, over the 46 that the wrapping test allows,
    // so "in" starts the next line.
    EXPECT_EQ(lines[1].value, u"A striped awning over the stall.Buyers linger") << "the marks are taken out";
    EXPECT_TRUE(lines[2].label.empty()) << "the description runs on under its label";
    EXPECT_EQ(lines[2].value, u"in its shade.");
    EXPECT_EQ(lines[3].label, SetExpansionKey("GAME_SETEXPANSION_LABEL_ADDEFFECT"));
    EXPECT_EQ(lines[3].value, u"Stall prices shown to more buyers");
    EXPECT_EQ(lines[3].valueColour, set_expansion::kEffectColour);
    EXPECT_TRUE(lines[4].label.empty()) << "one label over all effects; function 99 has none";
    EXPECT_EQ(lines[4].value, u"Goods keep fresh twice as long");
}

TEST_F(SetExpansionRulesTest, ALongDescriptionWrapsAndNoExpansionExplainsItself) {
    // With a count of 0 the function and level arrays may be null. No effect lines follow then, so
    // every line after the name belongs to the description.
    const std::vector<ExpansionLine> lantern = set_expansion::DescriptionLines(3, nullptr, nullptr, 0);
    ASSERT_GE(lantern.size(), 4u) << "name and a description over several lines";
    for (size_t i = 2; i < lantern.size(); ++i) EXPECT_TRUE(lantern[i].label.empty()) << i;
    for (const ExpansionLine& l : lantern) EXPECT_LE(l.value.size(), 46u);
    const std::vector<ExpansionLine> none = set_expansion::DescriptionLines(0, nullptr, nullptr, 0);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].value, SetExpansionKey("GAME_SETEXPANSION_NO_EXPANSION"));
    EXPECT_EQ(none[1].value, SetExpansionKey("GAME_SETEXPANSION_NO_EXPANSION_INFO"));
    EXPECT_FALSE(set_expansion::HasRecord(77)) << "an id the table lacks";
    // An id without a record gives the same two lines as id 0, so a caller that must tell the two
    // apart has to ask HasRecord.
    EXPECT_EQ(set_expansion::DescriptionLines(77, nullptr, nullptr, 0), none);
}

// Each sprite is a picture whose source column is its id, so a drawn quad
// names the sprite it shows.
CTextureFile g_setExpansionSpritePage;
// Stands in for the image provider. Sprite 31, for example, gets the source rectangle from x 31 to
// 39, so a quad's srcX reads back as 31. The page is a global because the record keeps only a
// pointer to it.
int32_t SetExpansionSprite(int32_t spriteId, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_setExpansionSpritePage, platform::Rect{spriteId, 0, spriteId + 8, 8}, 8, 8};
    return 1;
}

class SetExpansionTest : public ImproveWindowFixture {
protected:
    void SetUp() override {
        ImproveWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        LoadSetExpansionTables();
        ExpansionChoiceList::Instance().Reset();
        // The requests 8364 and 8366 carry this number back to the realm, where the tests look for
        // 1400.
        ExpansionChoiceList::Instance().SetCastleObject(1400);
    }
    void TearDown() override {
        // Closing the window can send 8363, so it is done before the base fixture is torn down.
        CloseSetExpansionWnd();
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
        ImproveWindowFixture::TearDown();
    }
    // Send only puts the record on its way; the window opens once the client has handled it, hence
    // the polling. A failed ASSERT in here does not stop the calling test.
    void RealmOffersExpansions() {
        ASSERT_TRUE(connection_.Peer().Send(realm::SetExpansionListRecord()));
        ASSERT_TRUE(PollUntil([] { return IsSetExpansionWndOpen(); }));
    }
    // Plays the realm's side: the request goes through the realm's own handler, and each record it
    // produces is sent to the client. Nothing is answered until a test calls this, which lets a
    // test look at the window between request and reply.
    void PeerAnswersExpansion(const std::vector<uint8_t>& request) {
        std::vector<std::vector<uint8_t>> out;
        ASSERT_TRUE(realm::AnswerSetExpansion(request, out));
        for (const std::vector<uint8_t>& r : out) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    static std::vector<std::u16string> Rows(CSetExpansionListBox& list) {
        std::vector<std::u16string> rows;
        for (int32_t i = 0; i < list.GetCount(); ++i) rows.emplace_back(list.GetItemText(i));
        return rows;
    }
};

TEST_F(SetExpansionTest, AChosenExpansionIsDescribedThenSetAfterTheQuestion) {
    RealmOffersExpansions();
    CSetExpansionWnd& w = CSetExpansionWnd::Instance();
    EXPECT_EQ(Rows(w.List()), (std::vector<std::u16string>{u"Stall awning", u"Lantern hall",
                                                           SetExpansionKey("GAME_SETEXPANSION_NO_EXPANSION")}))
        << "no expansion stands last";
    ASSERT_FALSE(w.CurrentLines().empty());
    EXPECT_EQ(w.CurrentLines()[0].value, SetExpansionKey("GAME_SETEXPANSION_NO_EXPANSION")) << "the castle has none";
    // ENTER stays disabled while nothing is chosen; further down it is enabled once the awning's
    // details have arrived.
    EXPECT_FALSE(w.EnterButton().IsEnabled());

    // The awning: its details are asked for, once.
    hand_->Click(test_hand::ListRow(w.List(), 0));
    const std::vector<uint8_t>* asked = connection_.AwaitAnswer(8364);
    ASSERT_NE(asked, nullptr);
    // Two bytes of request id, four of castle object, two of expansion id, high byte first. The
    // awning's last two bytes are 0 and 2, which give 0 << 8 | 2 = 2.
    ASSERT_EQ(asked->size(), 2u + 4 + 2);
    EXPECT_EQ(Be32(*asked, 2), 1400u);
    EXPECT_EQ((*asked)[6] << 8 | (*asked)[7], 2);
    EXPECT_TRUE(w.ChoiceLines().empty()) << "nothing to show before the details";
    PeerAnswersExpansion(*asked);
    ASSERT_TRUE(PollUntil([&w] { return !w.ChoiceLines().empty(); }));
    EXPECT_EQ(w.ChoiceLines()[0].value, u"Stall awning");
    EXPECT_EQ(w.ChoiceLines().back().value, u"Goods keep fresh twice as long");
    EXPECT_TRUE(w.EnterButton().IsEnabled());
    // Leaving the awning and coming back would show a second request. The wait for 8364 covers
    // both clicks, so it also shows that the row without an expansion asks for nothing.
    hand_->Click(test_hand::ListRow(w.List(), 2));
    hand_->Click(test_hand::ListRow(w.List(), 0));
    EXPECT_EQ(connection_.AwaitAnswer(8364), nullptr) << "the details are kept";
    EXPECT_EQ(w.ChosenId(), 2);

    // ENTER asks; Cancel sends nothing, OK sets the awning.
    ClickButton(w, kSetExpansionEnterId);
    ASSERT_TRUE(w.QuestionOpen());
    // Cancel must leave the choice standing: the second ENTER asks again with no new click in the
    // list.
    AnswerBox(kIdCancel);
    EXPECT_EQ(connection_.AwaitAnswer(8366), nullptr);
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
    ClickButton(w, kSetExpansionEnterId);
    AnswerBox(kSetExpansionAnswer);
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(8366);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->size(), 2u + 4 + 2);
    EXPECT_EQ(Be32(*set, 2), 1400u);
    EXPECT_EQ((*set)[6] << 8 | (*set)[7], 2);
    PeerAnswersExpansion(*set);
    // The window stays open after OK until the realm's reply arrives. Its closing then sends 8363
    // and empties the shared choice list.
    ASSERT_TRUE(PollUntil([] { return !IsSetExpansionWndOpen(); }));
    EXPECT_NE(connection_.AwaitAnswer(8363), nullptr) << "the close ends the session";
    EXPECT_TRUE(ExpansionChoiceList::Instance().Choices().empty());
}

TEST_F(SetExpansionTest, EveryArrowThatMovesTheSelectionChoosesTheRow) {
    RealmOffersExpansions();
    CSetExpansionWnd& w = CSetExpansionWnd::Instance();
    // The click puts the selection on the last row, so that left has a row to move to: 2 to 1,
    // then right back to 2.
    hand_->Click(test_hand::ListRow(w.List(), 2));
    EXPECT_EQ(connection_.AwaitAnswer(8364), nullptr) << "no expansion has no details to ask for";
    hand_->Key(platform::VK_LEFT);
    ASSERT_EQ(w.List().GetCurSel(), 1);
    const std::vector<uint8_t>* asked = connection_.AwaitAnswer(8364);
    ASSERT_NE(asked, nullptr) << "left chose the lantern hall";
    EXPECT_EQ((*asked)[6] << 8 | (*asked)[7], w.ChosenId());
    hand_->Key(platform::VK_RIGHT);
    ASSERT_EQ(w.List().GetCurSel(), 2);
    EXPECT_EQ(w.ChosenId(), 0) << "right chose no expansion again";
    // The lantern hall's request is never answered in this test. The lines for no expansion appear
    // all the same, since they need no details from the realm.
    ASSERT_FALSE(w.ChoiceLines().empty());
    EXPECT_EQ(w.ChoiceLines()[0].value, SetExpansionKey("GAME_SETEXPANSION_NO_EXPANSION"));
}

TEST_F(SetExpansionTest, TheCandidateListStandsOnAPanelOfFrameSetOne) {
    // The image provider is global, so the old one is kept here and put back before the final
    // check.
    const ImageProvider before = GetImageProvider();
    SetImageProvider(SetExpansionSprite);
    // The frame sets have to be loaded again after the provider changes, and before the window
    // draws, for the frame's quads to carry sprite ids.
    vanta::LoadFrameImageSets();
    RealmOffersExpansions();
    CSetExpansionWnd& w = CSetExpansionWnd::Instance();
    vanta::GetUiCommandList().Begin();
    w.DrawAlt();
    vanta::GetUiCommandList().End();
    // The list's rectangle is relative to the window while quads are in absolute coordinates, so
    // the two are added in the comparisons below.
    const vanta::Rect abs = w.GetAbsRect();
    const vanta::Rect list = w.List().rect;
    constexpr int32_t kSetOneTopLeft = 31, kSetOneBottomRight = 39;
    int32_t corners = 0;
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            const auto x = static_cast<int32_t>(q.x), y = static_cast<int32_t>(q.y);
            const auto sprite = static_cast<int32_t>(q.srcX);
            if (sprite == kSetOneTopLeft && x == abs.left + list.left && y == abs.top + list.top) ++corners;
            // A quad's position is its top left, and the sprite is 8 by 8. With the window at x
            // 100 and the list's right edge at 150, the corner is expected at 242.
            if (sprite == kSetOneBottomRight && x == abs.left + list.right - 8 && y == abs.top + list.bottom - 8) {
                ++corners;
            }
        }
    }
    SetImageProvider(before);
    vanta::LoadFrameImageSets();
    EXPECT_EQ(corners, 2) << "the panel's corners at the list's corners";
}

TEST_F(SetExpansionTest, NoExpansionIsSetWithoutAQuestionAndASecondListAddsUnseenCandidates) {
    RealmOffersExpansions();
    CSetExpansionWnd& w = CSetExpansionWnd::Instance();
    ASSERT_TRUE(connection_.Peer().Send(realm::SetExpansionListRecord()));
    // The second list is appended without merging equal entries, 3 + 3 = 6, while the open window
    // keeps the three rows it was opened with.
    ASSERT_TRUE(PollUntil([] { return ExpansionChoiceList::Instance().Choices().size() == 6; }));
    EXPECT_EQ(w.List().GetCount(), 3) << "the open list does not show them";
    hand_->Click(test_hand::ListRow(w.List(), 2));
    EXPECT_EQ(connection_.AwaitAnswer(8364), nullptr);
    ASSERT_TRUE(w.EnterButton().IsEnabled());
    ASSERT_FALSE(w.ChoiceLines().empty());
    ClickButton(w, kSetExpansionEnterId);
    // Choosing id 0 skips the question: ENTER sends 8366 at once, with 0 as the expansion id.
    EXPECT_FALSE(w.QuestionOpen());
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(8366);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ((*set)[6] << 8 | (*set)[7], 0);
}

}  // namespace
