// Service answers over a real game connection: the realm's game peer sends
// the records, the client's handlers answer with the service's messages,
// and the peer reads them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "protocol/card_holder.h"
#include "protocol/fusion_services.h"
#include "protocol/item_services.h"
#include "protocol/pet_services.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/layout_records.h"
#include "ui/framework/msg_box.h"
#include "windows/card/dem_cost_wnd.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/potential_force_window.h"
#include "windows/item/refortify_window.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;
using realm::LayoutRecord;
using realm::U32List;

// Drives a client over an open game connection: the peer sends a record or the test makes a
// request, and the answer is fetched by its message id. Answer fields are read big-endian from
// byte 2. Setup first returns the item, potential force, cost and re-fortify state to its start,
// then opens the connection, so the state one test leaves does not reach the next.
constexpr char kServiceAnswersRealmTexts[] = "GAME_SYNTHE_HAVENT_ITEM,\"nothing\"\nGAME_REFORTIFY_ERR,\"failed\"\n";

class ServiceAnswersRealmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size leaves out the literal's closing zero byte, so the loader gets only the text.
        ASSERT_TRUE(GetTextTable().Load(kServiceAnswersRealmTexts, sizeof kServiceAnswersRealmTexts - 1));
        CItemManager::Instance().ClearAll();
        ClosePotentialForceWnd();
        PotentialForceSession::Instance().Reset();
        CDEMCostLimitWnd::Instance().Reset();
        CloseReFortifyWnd();
        GetItemServiceSends() = DefaultItemServiceSends();
        connection_.Open();
        // Tests send as soon as setup ends, and a record sent before the peer holds the client
        // would have nobody to go to.
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        connection_.Close();
        CloseAllMsgBoxes();
        GetTextTable().Clear();
    }
    // The result may be null, so callers check it before they read any bytes.
    const std::vector<uint8_t>* Exchange(const std::vector<uint8_t>& record, uint16_t answerId) {
        return connection_.Exchange(record, answerId);
    }
    const std::vector<uint8_t>* AwaitAnswer(uint16_t answerId) { return connection_.AwaitAnswer(answerId); }
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(ServiceAnswersRealmTest, RefusedOpeningsAndEndedServicesAnswerTheServer) {
    EXPECT_NE(Exchange(LayoutRecord<SynthesisOpenMsg>(7, 0, 0, 0), 5049), nullptr)
        << "nothing to synthesise: the service is closed";
    EXPECT_NE(Exchange(LayoutRecord<ReFortifyResultMsg>(3u), 8041), nullptr) << "a result ends the re-fortify";
}

TEST_F(ServiceAnswersRealmTest, PickedPotentialForceEntryIsNamedToTheServer) {
    ASSERT_TRUE(connection_.Peer().Send(LayoutRecord<PotentialForceListMsg>(U32List{41, 42}, 0)));
    // Sending does not wait for the client's handler; picking before both serials are stored would
    // test an empty list.
    ASSERT_TRUE(PollUntil([] { return PotentialForceSession::Instance().Serials().size() == 2; }));
    EXPECT_EQ(PotentialForceSession::Instance().ChooseItem(2), -1) << "outside the list";
    // Indices start at 0, so index 1 of {41, 42} names serial 42.
    PotentialForceSession::Instance().ChooseItem(1);
    const std::vector<uint8_t>* sent = AwaitAnswer(8021);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 42u);
    EXPECT_EQ(PotentialForceSession::Instance().ChosenSerial(), 42u);
    // Exactly one 8021 proves that the pick outside the list sent nothing.
    EXPECT_EQ(std::count(connection_.Peer().Log().received.begin(), connection_.Peer().Log().received.end(), 8021), 1);
}

TEST_F(ServiceAnswersRealmTest, CostAdditionWithoutTheWindowIsSentButNotPending) {
    EXPECT_EQ(RequestDemCostAddition(5), 0);
    const std::vector<uint8_t>* sent = AwaitAnswer(7772);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be16(*sent, 2), 5);
    EXPECT_FALSE(CDEMCostLimitWnd::Instance().RaisePending()) << "only an open cost window waits for the answer";
}

}  // namespace
