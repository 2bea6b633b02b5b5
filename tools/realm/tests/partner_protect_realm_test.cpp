// The realm's partner-protect stage: the master starts it on the stage map,
// its last wave waits for the fallen partner to be asked back (or for a
// minute when nobody asks), and the party may break its wall.
#include <gtest/gtest.h>

#include <vector>

#include "tools/realm/game_peer.h"
#include "tools/realm/partner_protect_realm.h"
#include "tools/realm/tests/record_id.h"

namespace {

using realm_test::IdOf;

constexpr uint32_t kStageMap = 110010000;

std::vector<uint8_t> ClientRecord(uint16_t id, std::vector<uint8_t> fields = {}) {
    std::vector<uint8_t> r{static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
    r.insert(r.end(), fields.begin(), fields.end());
    return r;
}

// A sender that keeps the ids of the records the realm sends.
realm::PartnerProtectRealm::Sender CollectIds(std::vector<uint16_t>* sent) {
    return [sent](const std::vector<uint8_t>& r) {
        sent->push_back(IdOf(r));
        return true;
    };
}

// A room of the player's own, taken to the stage map and started there at
// time 0; the ids the realm sent are collected in *sent.
void StartOwnStage(realm::PartnerProtectRealm& protect, const realm::PartnerProtectOwn& own, std::vector<uint16_t>* sent) {
    protect.SetStageMap(kStageMap);
    const std::vector<uint8_t> create =
        realm::GameRecordWriter(9057).Bytes("A", 2).Bytes("B", 2).Bytes("", 1).U32(1).U8(4).Record();
    ASSERT_FALSE(protect.Answer(create, own).empty());
    const auto ready = protect.Answer(ClientRecord(9076, {1}), own);
    ASSERT_FALSE(ready.empty());
    EXPECT_EQ(protect.StageState(), realm::PartnerProtectRealm::Stage::kMoving);
    const realm::PartnerProtectRealm::Sender send = CollectIds(sent);
    protect.Tick(0, 2, own, send);
    protect.Tick(0, 3, own, send);
    ASSERT_EQ(protect.StageState(), realm::PartnerProtectRealm::Stage::kOnMap);
    const auto start = protect.Answer(ClientRecord(9078), own);
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(IdOf(start.front()), 9079);
    EXPECT_EQ(IdOf(start.back()), 9084) << "the partner fell and waits";
    protect.Tick(0, 3, own, send);
}

bool Ended(const std::vector<uint16_t>& sent) {
    for (const uint16_t id : sent)
        if (id == 9082) return true;
    return false;
}

TEST(PartnerProtectRealmTest, TheLastWaveComesAFewSecondsAfterThePartnerIsAskedBack) {
    realm::PartnerProtectRealm protect;
    realm::PartnerProtectOwn own;
    own.mapId = 10010000;
    std::vector<uint16_t> sent;
    StartOwnStage(protect, own, &sent);
    const realm::PartnerProtectRealm::Sender send = CollectIds(&sent);
    protect.Tick(30000, 3, own, send);
    EXPECT_FALSE(Ended(sent)) << "the player takes his time to ask for the partner";
    const auto revived = protect.Answer(ClientRecord(9085), own);
    ASSERT_EQ(revived.size(), 1u);
    EXPECT_EQ(IdOf(revived[0]), 540) << "the partner's HP back";
    protect.Tick(31000, 3, own, send);
    EXPECT_FALSE(Ended(sent));
    protect.Tick(38999, 3, own, send);
    EXPECT_FALSE(Ended(sent));
    protect.Tick(39000, 3, own, send);
    EXPECT_TRUE(Ended(sent)) << "eight seconds after the partner came back";
    EXPECT_EQ(protect.StageState(), realm::PartnerProtectRealm::Stage::kEnded);
}

TEST(PartnerProtectRealmTest, WithoutAnyoneAskingTheStageEndsAMinuteAfterItsStart) {
    realm::PartnerProtectRealm protect;
    realm::PartnerProtectOwn own;
    std::vector<uint16_t> sent;
    StartOwnStage(protect, own, &sent);
    const realm::PartnerProtectRealm::Sender send = CollectIds(&sent);
    protect.Tick(59999, 3, own, send);
    EXPECT_FALSE(Ended(sent));
    protect.Tick(60000, 3, own, send);
    EXPECT_TRUE(Ended(sent));
}

// The party breaks the wall it placed (9083 with the wall's id): it falls at
// once (its death in the state words) and the last wave waits eight seconds
// from then; the gate stone is not the party's to break, and a broken wall
// does not fall twice.
TEST(PartnerProtectRealmTest, ABrokenWallFallsAtOnceAndTheLastWaveWaitsAFewSecondsMore) {
    realm::PartnerProtectRealm protect;
    realm::PartnerProtectOwn own;
    std::vector<uint16_t> sent;
    StartOwnStage(protect, own, &sent);
    const realm::PartnerProtectRealm::Sender send = CollectIds(&sent);
    protect.Tick(20000, 3, own, send);
    const auto breaking = [&](uint32_t id) {
        return protect.Answer(ClientRecord(9083, {static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16),
                                                  static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)}),
                              own);
    };
    EXPECT_TRUE(breaking(realm::kRealmProtectTargetId).empty()) << "the gate stone stays";
    const auto fell = breaking(realm::kRealmProtectWallId);
    ASSERT_EQ(fell.size(), 1u);
    ASSERT_EQ(fell[0].size(), 2u + 4u + 11u * 4u + 4u);
    EXPECT_EQ(IdOf(fell[0]), 5500);
    const auto word = [&](size_t at) {
        const std::vector<uint8_t>& r = fell[0];
        return static_cast<uint32_t>(r[at] << 24 | r[at + 1] << 16 | r[at + 2] << 8 | r[at + 3]);
    };
    EXPECT_EQ(word(2), realm::kRealmProtectWallId);
    EXPECT_EQ(word(6), 0x200u) << "dead";
    EXPECT_TRUE(breaking(realm::kRealmProtectWallId).empty()) << "once";
    protect.Tick(21000, 3, own, send);
    protect.Tick(28999, 3, own, send);
    EXPECT_FALSE(Ended(sent));
    protect.Tick(29000, 3, own, send);
    EXPECT_TRUE(Ended(sent)) << "eight seconds after the wall fell";
    EXPECT_TRUE(breaking(realm::kRealmProtectWallId).empty()) << "not after the stage";
}

}  // namespace
