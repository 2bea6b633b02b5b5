// Golem, castle, farm and fishing answers over a real game connection: the
// realm's game peer sends its housing records, the client's handlers answer
// with their requests, and the peer reads them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "game/golem_order.h"
#include "game/item_manager.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/housing_records.h"
#include "ui/framework/msg_box.h"
#include "windows/castle/castle_list_wnd.h"
#include "windows/castle/castle_windows.h"
#include "windows/castle/farm_windows.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr char kHousingRealmTexts[] = "GAME_SMSG_GOLEM_SELLNOT,\"nothing sold\"\n";

class HousingRealmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GetTextTable().Load(kHousingRealmTexts, sizeof kHousingRealmTexts - 1));
        GetGolemOrderState() = GolemOrderState{};
        CastleListData::Instance().Reset();
        ClearChatLogLines();
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        connection_.Close();
        CloseAllMsgBoxes();
        ClearChatLogLines();
        GetTextTable().Clear();
    }
    const std::vector<uint8_t>* Exchange(const std::vector<uint8_t>& record, uint16_t answerId) {
        return connection_.Exchange(record, answerId);
    }
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(HousingRealmTest, GolemOrdersAskForTheirSetUp) {
    EXPECT_NE(Exchange(realm::GolemOrderRecord(0, 0), 6120), nullptr);
    EXPECT_NE(Exchange(realm::GolemOrderRecord(0, 1), 6170), nullptr);
    EXPECT_NE(Exchange(realm::GolemOrderRecord(0, 2), 6130), nullptr);
    EXPECT_FALSE(GetGolemOrderState().ordering);
}

TEST_F(HousingRealmTest, ListChangeAsksForTheShownPage) {
    CastleListData& data = CastleListData::Instance();
    data.stamp = 12;
    data.currentPage = 3;
    const std::vector<uint8_t>* answer = Exchange(std::vector<uint8_t>{0x20, 0x0C}, 8206);  // 8204: no fields
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(Be32(*answer, 2), 12u);
    EXPECT_EQ(Be32(*answer, 6), 3u);
}

// The bait window's answers over the realm are windows/castle/tests/fishing_windows_test.cpp's.
// The guide book's error asking for its page again is the book's own test
// (windows/castle/tests/farm_guide_book_test.cpp).
TEST_F(HousingRealmTest, EmptyExpansionListClosesTheExchange) {
    EXPECT_NE(Exchange(std::vector<uint8_t>{0x20, 0xAA, 0x00}, 8363), nullptr) << "8362 with no expansions";
}

}  // namespace
