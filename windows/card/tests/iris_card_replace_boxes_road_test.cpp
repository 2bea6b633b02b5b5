// The card replace window's questions and the desktop's close of its boxes:
// the lock and clear buttons ask in boxes that the desktop takes away with
// the other open questions, so no answer arrives for a question the player
// no longer sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/tests/game_peer_connection.h"
#include "tools/card_samples.h"
#include "tools/item_samples.h"
#include "tools/material_samples.h"
#include "tools/realm/material_card_replace.h"
#include "ui/framework/msg_box.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/card/tests/card_realm_fixture.h"
#include "windows/item/item_info.h"

namespace {

// Brings a client from an empty desktop to an open replace window, with a peer answering as the
// realm. The item and card tables are loaded before the peer's opening records bring the sword,
// whose item window then asks for the replacement with message 7600. The peer's answer opens the
// replace window, and the test presses its buttons from there. TearDown closes both windows before
// it leaves the game.
class IrisCardReplaceBoxesTest : public CardRealmRoadTest<realm::CardReplaceSession> {
protected:
    void SetUp() override {
        // A fatal assertion leaves only the function it stands in, so the macro is needed to stop
        // SetUp as well when the helper fails.
        ASSERT_NO_FATAL_FAILURE(OpenDesktop(tools::MaterialSampleTexts(), platform::Size{1280, 1024}));
        const std::string items = tools::CardSampleItemRows() +
                                  tools::FullItemRow({{0, "5002"}, {3, "Short sword"}, {5, "SHORT_SWORD"}});
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        const std::string cards = tools::CardSampleCardTable();
        ASSERT_TRUE(CIrisCardContainer::Instance().Load(cards.data(), cards.size(), 65001));
        CItemManager::Instance().ClearAll();
        ASSERT_NO_FATAL_FAILURE(EnterGame());
        for (const std::vector<uint8_t>& r : session_.OpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        // The records travel over the connection, so the sword is not there right after Send. The
        // wait must succeed first, because the code below reads sword->Master without a null
        // check.
        ASSERT_TRUE(game_peer_test::PollUntil([] {
            return CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kCardSwordSerial)) != nullptr;
        }));
        const ItemRecord* sword = CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kCardSwordSerial));
        OpenItemInfo(0, 0, sword->Master, static_cast<int32_t>(realm::kCardSwordSerial), 0);
        CItemInfo::Instance().AskCardReplace();
        const std::vector<uint8_t>* open = connection_.AwaitAnswer(7600);
        ASSERT_NE(open, nullptr);
        PeerAnswers(*open);
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsIrisCardReplaceWndOpen(); }));
    }
    void TearDown() override {
        CloseIrisCardReplaceWnd();
        CloseItemInfo();
        LeaveGame();
    }
};

TEST_F(IrisCardReplaceBoxesTest, TheLockAndClearQuestionsCloseWithTheDesktopsBoxes) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    for (int32_t button : {CIrisCardReplaceWnd::kLockBtn, CIrisCardReplaceWnd::kClearBtn}) {
        ASSERT_TRUE(test_hand::ControlById(window, button).IsEnabled()) << button;
        hand_->Click(test_hand::ControlById(window, button));
        ASSERT_TRUE(window.Asking()) << button;
        // The result 1 shows that the button had opened exactly one box of these kinds. Asking()
        // must then turn false without a click on the box, and the clear button's pass starts from
        // the window that the lock button's pass leaves.
        EXPECT_EQ(CloseMsgBoxes(kMsgBoxKindsButBlockList), 1) << button;
        EXPECT_FALSE(window.Asking()) << button;
        EXPECT_FALSE(window.Model().Waiting()) << "nothing was asked of the server";
    }
}

}  // namespace
