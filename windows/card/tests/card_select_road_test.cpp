// The Iris card selection on its real road: the game peer asks a question
// (1529 of kind 0) with owned cards, the window lists them and answers with
// 1530, which the peer reads; a new question starts with nothing chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "platform/font/font.h"
#include "session/tests/game_peer_connection.h"
#include "protocol/item_choice.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/item_session.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/card_select_wnd.h"

namespace {

// A question of kind 0: the title, the values, no counts, kind 0, 0, no second text.
std::vector<uint8_t> CardQuestionRecord(const std::string& title, const std::vector<uint32_t>& values) {
    return realm::LayoutRecord<ItemSelectListMsg>(realm::TextBytes(title), realm::U32List(values), realm::U16List{},
                                                  static_cast<uint8_t>(0), static_cast<uint8_t>(0),
                                                  realm::TextBytes(""));
}

class CardSelectRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand_ = std::make_unique<test_hand::Hand>();
        game_test::LoadItems({{5001, "POTION", {}}, {5002, "SHORT_SWORD", {}}, {5003, "HELM", {}}, {100, "FOOD", {}},
                              {5103, "USE", {}}, {5105, "USE", {}}, {5107, "USE", {}}, {5108, "USE", {}},
                              {5109, "USE", {}}, {5301, "SWORD", {}}, {5302, "ARMOR_UPPER", {}}, {5303, "USE", {}}});
        CItemManager::Instance().ClearAll();
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(realm::RealmBag())));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return CItemManager::Instance().FindItem(1003) != nullptr; }));
    }
    void TearDown() override {
        CloseCardSelectWnd();
        connection_.Close();
        CItemManager::Instance().ClearAll();
        hand_.reset();
    }
    // Sends the question and opens the window as its deferred event does.
    void Ask(const std::vector<uint32_t>& values) {
        const uint32_t before = GetCardChoiceList().question;
        ASSERT_TRUE(connection_.Peer().Send(CardQuestionRecord("Pick a card", values)));
        ASSERT_TRUE(game_peer_test::PollUntil([before] { return GetCardChoiceList().question != before; }));
        OpenCardSelectWnd();
    }
    // The value and the u16 of an answer (1530).
    static std::pair<uint32_t, uint16_t> ChoiceOf(const std::vector<uint8_t>& r) {
        return {game_peer_test::Be32(r, 2), game_peer_test::Be16(r, 6)};
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(CardSelectRoadTest, OwnedCardsAreListedAndTheChosenOneAnswers) {
    Ask({1001, 1002, 1003});
    CCardSelectWnd& window = CCardSelectWnd::Instance();
    ASSERT_TRUE(IsCardSelectWndOpen());
    EXPECT_EQ(GetCardChoiceList().title, u"Pick a card");
    EXPECT_EQ(window.Rows(), 3);
    EXPECT_EQ(window.ChosenValue(), 1001) << "the first row is selected";
    EXPECT_FALSE(window.ScrollBarShown());
    hand_->Click(test_hand::ListRow(window.List(), 1));
    EXPECT_EQ(window.ChosenValue(), 1002);
    hand_->Click(test_hand::ControlById(window, kIdOk));
    const std::vector<uint8_t>* answer = connection_.AwaitAnswer(1530);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(ChoiceOf(*answer), (std::pair<uint32_t, uint16_t>{1002, 0}));
    EXPECT_FALSE(IsCardSelectWndOpen());
}

TEST_F(CardSelectRoadTest, ANewQuestionStartsWithNothingChosenAndCancelAnswersMinusOne) {
    Ask({1001});
    hand_->Click(test_hand::ControlById(CCardSelectWnd::Instance(), kIdOk));
    ASSERT_NE(connection_.AwaitAnswer(1530), nullptr);
    // A value that is no owned item ends the list: no row, nothing chosen,
    // and OK sends nothing (the last question's value is not sent again).
    Ask({999999});
    CCardSelectWnd& window = CCardSelectWnd::Instance();
    EXPECT_EQ(window.Rows(), 0);
    EXPECT_EQ(window.ChosenValue(), -1);
    hand_->Click(test_hand::ControlById(window, kIdOk));
    EXPECT_TRUE(IsCardSelectWndOpen());
    hand_->Click(test_hand::ControlById(window, kIdCancel));
    const std::vector<uint8_t>* answer = connection_.AwaitAnswer(1530);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(ChoiceOf(*answer), (std::pair<uint32_t, uint16_t>{0xFFFFFFFFu, 0}));
    EXPECT_FALSE(IsCardSelectWndOpen());
}

}  // namespace
