// The realm's item scene: when the bag, the warehouse and the trade request go out,
// and how the warehouse keeper answers the client's requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tools/realm/item_session.h"
#include "tools/realm/own_equipment.h"
#include "tools/realm/material_card_replace.h"
#include "tools/realm/material_session.h"
#include "tools/realm/mender_keeper.h"
#include "tools/realm/smith_improve.h"
#include "tools/realm/smith_keeper.h"
#include "tools/realm/smith_reinforce.h"
#include "tools/realm/tests/record_id.h"

namespace {

using realm_test::IdOf;

std::vector<uint8_t> Request(uint16_t id, std::vector<uint8_t> fields) {
    std::vector<uint8_t> r{static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
    r.insert(r.end(), fields.begin(), fields.end());
    return r;
}

// Every item the realm hands out is told apart by its serial: the bag, the
// warehouse, the own golem's item and the smith's pieces never share one.
TEST(ItemSessionTest, TheBagWarehouseAndGolemSerialsAreUnique) {
    std::set<uint32_t> serials{realm::kRealmOwnGolemSerial};
    for (const auto& list : {realm::RealmBag(), realm::RealmWarehouse(), realm::SmithFusionPieces(),
                             realm::SmithReinforcePieces(), realm::MenderPieces(), realm::SmithImprovePieces(),
                             realm::MaterialSession().Items(), realm::CardReplaceSession().Items(),
                             realm::OwnEquipmentItems()})
        for (const realm::RealmItem& item : list) EXPECT_TRUE(serials.insert(item.serial).second) << item.serial;
}

// A potion used from the bag starts, lands on its user, heals (never past
// the most hit points) and leaves the stack one piece lighter; an item that
// does not heal, or one the bag lacks, is refused.
TEST(ItemSessionTest, APotionHealsItsUserAndLeavesTheStack) {
    realm::ItemSession session;
    const auto use = [](uint32_t serial) {
        return Request(2500, {static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                              static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial), 0, 0, 0x13, 0x89, 255,
                              255});
    };
    const uint64_t before = session.OwnHp();
    std::vector<std::vector<uint8_t>> out = session.Answer(use(1001));  // the potions, twelve of them
    std::vector<uint16_t> ids;
    for (const auto& r : out) ids.push_back(IdOf(r));
    EXPECT_EQ(ids, (std::vector<uint16_t>{2501, 2502, 540, 2511}));
    EXPECT_EQ(session.OwnHp(), before + realm::RealmHealingOf(5001));
    EXPECT_EQ(out[3].back(), 11) << "eleven left";
    for (int i = 0; i < 5; ++i) session.Answer(use(1001));
    EXPECT_EQ(session.OwnHp(), realm::OwnStatusValues{}.maximum[0]) << "no more than the most";
    for (const uint32_t refused : {1002u, 999u}) {  // the short sword; nothing
        out = session.Answer(use(refused));
        ASSERT_EQ(out.size(), 1u) << refused;
        EXPECT_EQ(IdOf(out[0]), 2501);
        EXPECT_EQ(static_cast<int16_t>(out[0][6] << 8 | out[0][7]), -1) << refused;
    }
    EXPECT_TRUE(session.Answer(Request(2500, {0, 0})).empty()) << "a short record is dropped";
}

// A trade the own character asks of a field player is played to its end:
// accepted, the offers, the lock met by the partner's, and the decision,
// after which the window closes and the bag and the gold change.
TEST(ItemSessionTest, ATradeAskedOfAFieldPlayerIsAcceptedLockedAndDone) {
    realm::ItemSession session;
    const auto ids = [](const std::vector<std::vector<uint8_t>>& out) {
        std::vector<uint16_t> v;
        for (const auto& r : out) v.push_back(IdOf(r));
        return v;
    };
    std::vector<std::vector<uint8_t>> out = session.Answer(Request(2570, {0, 0, 0x07, 0xD2}));  // Wren
    EXPECT_EQ(ids(out), (std::vector<uint16_t>{2571, 2575, 2590, 2591, 2585}));
    EXPECT_EQ(out[0][2], 0) << "accepted";
    EXPECT_TRUE(session.TradeOpen());
    EXPECT_EQ(static_cast<int8_t>(session.Answer(Request(2570, {0, 0, 0x07, 0xD1}))[0][2]), -2) << "one at a time";
    // Three potions of twelve and 100 gold offered, then locked.
    EXPECT_TRUE(session.Answer(Request(2587, {1, 0, 0, 0x03, 0xE9, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 100})).empty());
    out = session.Answer(Request(2580, {1}));
    ASSERT_EQ(ids(out), (std::vector<uint16_t>{2585}));
    EXPECT_EQ(out[0][3], 1) << "the own side locked";
    const uint64_t gold = session.Gold();
    out = session.Answer(Request(2581, {1}));
    EXPECT_EQ(ids(out), (std::vector<uint16_t>{2588, 2511, 2021, 2540}));
    EXPECT_FALSE(session.TradeOpen());
    EXPECT_EQ(session.TradesDone(), 1);
    EXPECT_EQ(session.Gold(), gold - 100 + realm::kFieldTradeGold);
    const auto& bag = session.Bag();
    const auto potions = std::find_if(bag.begin(), bag.end(), [](const realm::RealmItem& i) { return i.serial == 1001; });
    ASSERT_NE(potions, bag.end());
    EXPECT_EQ(potions->count, 9);
    // Nobody else trades; a cancel closes an open trade only.
    EXPECT_EQ(static_cast<int8_t>(session.Answer(Request(2570, {0, 0, 0, 77}))[0][2]), -1);
    EXPECT_TRUE(session.Answer(Request(2581, {1})).empty()) << "no trade to decide";
}

TEST(ItemSessionTest, BagThenWarehouseAndTradeAfterTheMapChange) {
    realm::ItemSession session;
    std::vector<uint16_t> sent;
    auto send = [&sent](const std::vector<uint8_t>& r) {
        sent.push_back(IdOf(r));
        return true;
    };
    session.Tick(1000, 0, true, send);
    session.Tick(1000, 1, true, send);
    session.Tick(2400, 1, true, send);
    EXPECT_TRUE(sent.empty()) << "the bag waits 1.5 s";
    session.Tick(2500, 1, true, send);
    EXPECT_EQ(sent, (std::vector<uint16_t>{2522}));
    session.Tick(60000, 1, true, send);
    EXPECT_EQ(sent.size(), 1u) << "nothing more before the second map entry";
    session.Tick(70000, 2, true, send);
    session.Tick(72999, 2, true, send);
    EXPECT_EQ(sent.size(), 1u);
    session.Tick(73000, 2, true, send);
    EXPECT_EQ(sent, (std::vector<uint16_t>{2522, 2550, 2552, 2552, 2552, 2553}));
    session.Tick(80000, 2, true, send);
    EXPECT_EQ(sent.size(), 6u) << "the trade request waits for a warehouse transport";
    session.Answer(Request(2563, {0, 0, 0, 100, 1, 0, 0, 0x13, 0x8a, 1, 0, 1}));
    session.Tick(80001, 2, true, send);
    EXPECT_EQ(sent.back(), 2572) << "Brandt asks for a trade";
    session.Tick(90000, 2, true, send);
    EXPECT_EQ(sent.size(), 7u) << "asked once";
}

// The trade starts only when the client accepts Brandt's request.
TEST(ItemSessionTest, TheTradeStartsOnAnAcceptedRequest) {
    realm::ItemSession session;
    EXPECT_TRUE(session.Answer(Request(2573, {0})).empty()) << "refused: no trade";
    const std::vector<std::vector<uint8_t>> out = session.Answer(Request(2573, {1}));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(IdOf(out.front()), 2575);
    EXPECT_EQ(IdOf(out.back()), 2585) << "the trade's states close its start";
    EXPECT_TRUE(session.Answer(Request(2573, {})).empty()) << "a short answer is dropped";
}

// Without the scene only the bag comes: no window opens unasked over the
// player's field.
TEST(ItemSessionTest, WithoutTheSceneOnlyTheBagComes) {
    realm::ItemSession session;
    std::vector<uint16_t> sent;
    auto send = [&sent](const std::vector<uint8_t>& r) {
        sent.push_back(IdOf(r));
        return true;
    };
    session.Tick(1000, 1, false, send);
    session.Tick(2500, 1, false, send);
    session.Tick(70000, 2, false, send);
    session.Tick(90000, 2, false, send);
    EXPECT_EQ(sent, (std::vector<uint16_t>{2522}));
}

TEST(ItemSessionTest, WarehouseKeeperAnswers) {
    realm::ItemSession session;
    // Five of the twelve potions (1001): the bag keeps seven, the warehouse's
    // potion stack grows without a new entry.
    std::vector<std::vector<uint8_t>> out = session.Answer(Request(2556, {0, 0, 0x03, 0xE9, 0, 5}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(IdOf(out[0]), 2557);
    EXPECT_EQ(IdOf(out[1]), 2511) << "the bag item's new count";
    // The whole helm (1003): removed from the bag, a new entry.
    out = session.Answer(Request(2556, {0, 0, 0x03, 0xEB, 0, 1}));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(IdOf(out[1]), 2510);
    EXPECT_EQ(IdOf(out[2]), 2552);
    EXPECT_EQ(IdOf(out[3]), 2553);
    // More than the stack holds is refused.
    out = session.Answer(Request(2556, {0, 0, 0x03, 0xE9, 0, 50}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][2], 0xFF) << "a negative result";
    // Deposit and withdraw answer with the new balance.
    out = session.Answer(Request(2559, {0, 0, 0, 0, 0, 0, 0x01, 0xF4}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(IdOf(out[0]), 2560);
    EXPECT_TRUE(session.Answer(Request(2538, {0})).empty()) << "the bag order needs no answer";
}

TEST(ItemSessionTest, TransportMovesEntriesToTheOtherWarehouse) {
    realm::ItemSession session;
    // The sword (whole) and 10 of the 30 potions to warehouse 100.
    std::vector<std::vector<uint8_t>> out = session.Answer(
        Request(2563, {0, 0, 0, 100, 2, 0x0B, 0xEB, 0xC2, 0x01, 0x0B, 0xEB, 0xC2, 0x02, 2, 0, 1, 0, 10}));
    ASSERT_EQ(out.size(), 4u) << "the shown warehouse listed again: the potions and the candle";
    EXPECT_EQ(IdOf(out[0]), 2550);
    EXPECT_EQ(IdOf(out.back()), 2553);
    out = session.Answer(Request(2558, {0, 0, 0, 100}));
    ASSERT_EQ(out.size(), 4u) << "warehouse 100 holds the sword and the ten potions";
    EXPECT_TRUE(session.Answer(Request(2563, {0, 0, 0, 7, 0, 0})).empty()) << "no such warehouse";
    EXPECT_TRUE(session.Answer(Request(2563, {0, 0, 0, 0, 1, 0})).empty()) << "a cut record";
}

TEST(ItemSessionTest, DeliveryThenUnlockThenReward) {
    realm::ItemSession session;
    std::vector<std::vector<uint8_t>> opened = session.Answer(Request(2582, {}));
    ASSERT_EQ(opened.size(), 2u) << "the trade's end brings the delivery";
    EXPECT_EQ(IdOf(opened[0]), 8220);
    EXPECT_EQ(IdOf(opened[1]), 8300);
    EXPECT_TRUE(session.Answer(Request(2582, {})).empty()) << "once";
    // The 12 potions (1001) delivered: gone from the bag, the new points, the result.
    std::vector<std::vector<uint8_t>> out =
        session.Answer(Request(8302, {1, 0, 0, 0x03, 0xE9, 1, 0, 12}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(IdOf(out[0]), 2510);
    EXPECT_EQ(IdOf(out[1]), 8220);
    EXPECT_EQ(IdOf(out[2]), 8303);
    out = session.Answer(Request(8301, {}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], realm::UnlockOfferRecord());
    out = session.Answer(Request(1530, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    ASSERT_EQ(out.size(), 1u) << "a cancelled unlock gets no result, the reward pick follows";
    EXPECT_EQ(out[0], realm::RewardPickRecord());
    out = session.Answer(Request(1530, {0, 0, 0x13, 0x89, 0, 10}));
    ASSERT_EQ(out.size(), 4u) << "the result, then the purse, the learned recipes and the cook's synthesis";
    EXPECT_EQ(IdOf(out[0]), 1531);
    EXPECT_EQ(IdOf(out[1]), 2540);
    EXPECT_EQ(out[2], realm::KnownRecipesRecord());
    EXPECT_EQ(out[3], realm::SynthesisOpenRecord());
    // The potions went to the delivery: the plain pie makes nothing; two
    // candle-lit pies take ten apples and arrive.
    EXPECT_TRUE(session.Answer({0x13, 0xB6, 1, 0, 0, 0, 11, 1, 0, 0, 0, 0, 1, 0, 1}).empty());
    out = session.Answer({0x13, 0xB6, 1, 0, 0, 0, 13, 1, 0, 0, 0, 0, 1, 0, 2});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(IdOf(out[0]), 2511) << "apples: a smaller stack";
    EXPECT_EQ(IdOf(out[1]), 2023);
    out = session.Answer({0x13, 0xB9});
    ASSERT_EQ(out.size(), 1u) << "the end brings the recipe book";
    EXPECT_EQ(IdOf(out[0]), 5102);
    EXPECT_TRUE(session.Answer({0x13, 0xB9}).empty()) << "the book comes once";
    EXPECT_TRUE(session.Answer(Request(1530, {0, 0, 0x13, 0x89, 0, 10})).empty()) << "nothing offered any more";
    EXPECT_TRUE(session.Answer(Request(8301, {})).empty()) << "the unlock is offered once";
}

}  // namespace
