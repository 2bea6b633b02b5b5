// The realm's castle expansion shop: a request is granted only for an
// expansion that can be obtained and while the castle's EX points last.
#include <gtest/gtest.h>

#include <vector>

#include "tools/realm/castle_shop_keeper.h"
#include "tools/realm/game_peer.h"

namespace {

std::vector<uint8_t> ShopRequest(uint16_t id) { return realm::GameRecordWriter(8342).U16(id).Record(); }

// The last answer's result byte (8343).
int32_t ShopResult(const std::vector<std::vector<uint8_t>>& answers) {
    if (answers.empty() || answers.back().size() < 3) return 1000;
    return static_cast<int8_t>(answers.back()[2]);
}

TEST(CastleShopKeeperTest, RequestsAreGrantedOnlyForObtainableExpansionsThePointsCover) {
    realm::CastleShopKeeper shop;
    const auto opening = shop.OpeningRecords();
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[1].size(), 2u + 1u + 10u) << "8340: a count and the ten expansions' states";
    const struct {
        uint16_t id;
        int32_t result;
        uint64_t pointsAfter;
    } steps[] = {
        {1, -1, 4000},     // obtained already
        {7762, -1, 4000},  // out of reach
        {4242, -1, 4000},  // not in the table
        {7765, 0, 1000},   // the great hall: 3000
        {7765, -1, 1000},  // now obtained
        {7760, -2, 1000},  // the sky dock: 1200, too dear now
        {7764, 0, 400},    // the bazaar tent: 600
        {3, 0, 397},       // the lantern hall: 3
    };
    for (const auto& s : steps) {
        EXPECT_EQ(ShopResult(shop.Answer(ShopRequest(s.id))), s.result) << s.id;
        EXPECT_EQ(shop.ExPoints(), s.pointsAfter) << s.id;
    }
    EXPECT_EQ(shop.State(7765), 2);
    EXPECT_EQ(shop.Closings(), 8) << "every answer closes the shop";
    EXPECT_TRUE(shop.Answer(realm::GameRecordWriter(8341).Record()).empty());
    EXPECT_EQ(shop.Closings(), 9);
    EXPECT_TRUE(shop.Answer({0x20}).empty()) << "a cut record";
}

}  // namespace
