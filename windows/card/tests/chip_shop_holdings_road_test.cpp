// The DEM chip shop's two holdings on their road: the realm's shop sends the
// character's base and job experience amounts (565) before its types (1590),
// the shop shows them, a purchase is paid from both and the realm's new
// amounts (565 again) are what the next opening shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "chara/own_player_info.h"
#include "tools/realm/chip_shop_session.h"
#include "tools/realm/player_records.h"
#include "windows/card/chip_shop.h"
#include "windows/card/tests/dem_windows_fixture.h"

namespace {

class ChipShopHoldingsRoadTest : public dem_windows_test::Fixture {
protected:
    void CloseWindows() override { CloseChipShop(); }
    // The realm's records up to the types; true once the client has the types.
    bool ShopRecordsArrive(const std::vector<std::vector<uint8_t>>& records) {
        CDemChipShopMng& shop = CDemChipShopMng::Instance();
        shop.SetTypeNames({});
        Send(records);
        return game_peer_test::PollUntil([&] { return shop.TypeNames().size() == 2; });
    }
    void ShopAnswers(uint16_t id) {
        const std::vector<uint8_t>* request = connection_.AwaitAnswer(id);
        ASSERT_NE(request, nullptr);
        Send(shop_.Answer(*request));
    }

    realm::ChipShopSession shop_;
};

TEST_F(ChipShopHoldingsRoadTest, TheExperienceAmountsPayForChipsAndTheNextOpeningShowsWhatIsLeft) {
    ASSERT_TRUE(ShopRecordsArrive(shop_.OpeningRecords()));
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    EXPECT_EQ(shop.Holding1(), realm::ChipShopSession::kStartBaseExperience);
    EXPECT_EQ(shop.Holding2(), realm::ChipShopSession::kStartJobExperience);
    OpenChipShop();
    ASSERT_TRUE(IsChipShopOpen());
    ShopAnswers(1592);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return shop.Exhibits().size() == 2; }));
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    EXPECT_EQ(w.AmountText(0), u"5,000");
    EXPECT_EQ(w.AmountText(3), u"100");

    // The core chip costs 1,200 and 40.
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp + 1));
    EXPECT_EQ(w.AmountText(2), u"3,800");
    EXPECT_EQ(w.AmountText(5), u"60");
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kBuy));
    EXPECT_FALSE(IsChipShopOpen()) << "the purchase went out";
    ShopAnswers(1596);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return GetOwnPlayerInfo().holdings.baseExp == 3800; }));
    EXPECT_EQ(GetOwnPlayerInfo().holdings.jobExp, 60);

    ASSERT_TRUE(ShopRecordsArrive({realm::ChipShopSession::OpeningRecord()}));
    EXPECT_EQ(shop.Holding1(), 3800);
    EXPECT_EQ(shop.Holding2(), 60);
}

TEST_F(ChipShopHoldingsRoadTest, AmountsNotSentHoldNothing) {
    struct Case {
        uint32_t base, job;
        uint8_t mode;
        int64_t holding1, holding2;
    };
    // Mode 1 sends per mille: the amounts are unknown (-1) and hold nothing.
    // In amounts each value is a signed 32-bit number.
    for (const Case& c : {Case{700, 300, 1, 0, 0}, Case{0x7FFFFFFF, 0, 0, 0x7FFFFFFF, 0},
                          Case{0xFFFFFFFF, 9, 0, 0, 9}}) {
        ASSERT_TRUE(ShopRecordsArrive({realm::ExperienceValuesRecord(c.base, c.job, c.mode, 0, 0),
                                       realm::ChipShopSession::OpeningRecord()}));
        EXPECT_EQ(CDemChipShopMng::Instance().Holding1(), c.holding1) << c.base;
        EXPECT_EQ(CDemChipShopMng::Instance().Holding2(), c.holding2) << c.job;
    }
}

}  // namespace
