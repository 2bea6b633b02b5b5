// The realm's answers to the player's actions on the field: attacks on the
// monsters it shows, the pick-up of what they drop, sitting; and the short
// names of its record trace.
#include "tools/realm/field_combat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/realm/field_characters.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/record_trace.h"
#include "tools/realm/tests/record_id.h"

namespace {

using realm_test::IdOf;

constexpr uint32_t kOwn = 1001;

// Reads width bytes, high byte first, so 00 00 27 11 gives 10001. The checked at() throws on a
// record that is too short, which fails the test instead of reading past the end.
uint64_t BigEndianAt(const std::vector<uint8_t>& record, size_t at, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v = v << 8 | record.at(at + i);
    return v;
}

// Each test feeds client records to the combat object and looks at what it sends. The send
// callback both stores a record and hands it back to Observe, so the object learns of monsters,
// moves and leaves from the same stream, its own records included.
class FieldCombatTest : public ::testing::Test {
protected:
    FieldCombatTest() {
        combat_.SetOwnId(kOwn);
        send_ = [this](const std::vector<uint8_t>& record) {
            sent_.push_back(record);
            combat_.Observe(record);  // as the peer's own send does
            return true;
        };
    }
    // The peer shows a monster of 50 HP on (x, y).
    void ShowMonster(uint32_t id, uint8_t x, uint8_t y) {
        send_(realm::GameRecordWriter(4640).U32(id).U32(40001).U8(x).U8(y).U16(200).U8(0).U64(50).U64(50).Record());
        // The appearance has to pass through send_ to be observed, but it is no answer, so it is
        // dropped before the test counts records.
        sent_.clear();
    }
    // True means the record was answered, even if with a refusal; false means it was not taken and
    // nothing was sent for it.
    bool Client(const std::vector<uint8_t>& record) {
        return combat_.Answer(record.data(), static_cast<int>(record.size()), send_);
    }
    // The random value feeds the damage: with the values used here a hit does 18 plus it, so 3
    // gives 21 and 7 gives 25.
    static std::vector<uint8_t> Attack(uint32_t target, uint16_t random) {
        return realm::GameRecordWriter(3999).U32(target).U16(random).Record();
    }
    std::vector<uint16_t> SentIds() const {
        std::vector<uint16_t> ids;
        for (const auto& r : sent_) ids.push_back(IdOf(r));
        return ids;
    }

    realm::FieldCombat combat_;
    realm::FieldCombat::Send send_;
    std::vector<std::vector<uint8_t>> sent_;
};

// A skill on a monster starts (5001), lands (5005) with its damage and
// lowers the hit points; a skill on anything else is refused at its start,
// so the client's skill use ends.
TEST_F(FieldCombatTest, ASkillOnAMonsterLandsAndOneOnNothingIsRefused) {
    ShowMonster(10001, 51, 47);
    const auto skill = [](uint32_t target, uint8_t level, uint16_t random) {
        return realm::GameRecordWriter(4999).U16(1).U32(target).U8(255).U8(255).U8(level).U16(random).Record();
    };
    // The damage is 33, which leaves 17 of the 50 hit points. The start must go out before the
    // landing, and the new hit points come last.
    ASSERT_TRUE(Client(skill(10001, 2, 3)));  // 18 + 3 + 2 x 6
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{5001, 5005, 540}));
    EXPECT_EQ(BigEndianAt(sent_[0], 2, 2), 1u) << "the skill";
    EXPECT_EQ(sent_[0][4], 0) << "started";
    EXPECT_EQ(BigEndianAt(sent_[0], 5, 4), kOwn);
    EXPECT_EQ(combat_.Monsters().at(10001).hp, 50u - 33u);
    EXPECT_EQ(combat_.SkillsLanded(), 1);
    sent_.clear();
    // No monster 77 was ever shown. The request still counts as answered, but only the start
    // record goes out, with -1 at byte 4.
    ASSERT_TRUE(Client(skill(77, 1, 0)));
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{5001}));
    EXPECT_EQ(static_cast<int8_t>(sent_[0][4]), -1) << "refused";
    // This record ends after the skill number, before any target.
    EXPECT_FALSE(Client(realm::GameRecordWriter(4999).U16(1).Record())) << "a short record is dropped";
}

// The hit points go 50, 29, 4, 0 over three attacks. The last one would do 18 but is cut to the 4
// that are left.
TEST_F(FieldCombatTest, AttacksLowerTheMonstersHitPointsUntilItDiesAndDrops) {
    ShowMonster(10001, 51, 47);
    ASSERT_TRUE(Client(Attack(10001, 3)));  // 18 + 3 damage
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{4001, 540}));
    // A reference into sent_, good only until the next clear or send; the same holds for drop
    // below.
    const auto& hit = sent_[0];
    EXPECT_EQ(BigEndianAt(hit, 2, 4), kOwn) << "the own character attacks";
    EXPECT_EQ(BigEndianAt(hit, 6, 4), 10001u);
    EXPECT_EQ(hit[10], 0) << "a normal attack";
    EXPECT_EQ(BigEndianAt(hit, 11, 8), 21u) << "its damage";
    EXPECT_EQ(BigEndianAt(hit, 35, 4) & 0x1, 0x1u) << "the damage number is shown";
    EXPECT_EQ(BigEndianAt(sent_[1], 2, 4), 10001u);
    EXPECT_EQ(sent_[1][6], 3) << "three values";
    // Byte 6 holds the number of values, and the hit points are the first of them, eight bytes
    // from byte 7.
    EXPECT_EQ(BigEndianAt(sent_[1], 7, 8), 29u) << "50 - 21 hit points left";
    EXPECT_EQ(combat_.Monsters().at(10001).hp, 29u);

    sent_.clear();
    ASSERT_TRUE(Client(Attack(10001, 7)));  // 25: 4 left
    ASSERT_TRUE(Client(Attack(10001, 0)));  // the last 4
    // The killing blow sends its result and the hit points as usual, then the death status, and
    // the drop last.
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{4001, 540, 4001, 540, 5500, 2005}));
    EXPECT_EQ(BigEndianAt(sent_[2], 11, 8), 4u) << "no more damage than it has";
    EXPECT_EQ(BigEndianAt(sent_[3], 7, 8), 0u);
    EXPECT_EQ(BigEndianAt(sent_[4], 6, 4), 0x200u) << "status word 0: dead";
    const auto& drop = sent_[5];
    EXPECT_EQ(BigEndianAt(drop, 2, 4), realm::kCombatDropGroundIdBase);
    EXPECT_EQ(BigEndianAt(drop, 6, 4), realm::kCombatDropItem);
    EXPECT_EQ(drop[10], 51);
    EXPECT_EQ(drop[11], 47) << "on the monster's cell";
    EXPECT_EQ(combat_.Kills(), 1);

    sent_.clear();
    // The dead monster stays in the list until its leave is sent, yet another attack gives neither
    // a second kill nor a second drop.
    ASSERT_TRUE(Client(Attack(10001, 0))) << "an attack on the dead body";
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{4001});
    EXPECT_EQ(sent_[0][10], 255) << "a result the client shows nothing for, so it stops waiting";
    EXPECT_EQ(BigEndianAt(sent_[0], 11, 8), 0u);

    sent_.clear();
    // Answer gets no clock, so the delay is counted from the first tick after the death and not
    // from the blow itself.
    combat_.Tick(1000, send_);  // times the body's leave
    combat_.Tick(1000 + realm::kCombatBodyLeaveMs - 1, send_);
    EXPECT_TRUE(sent_.empty());
    combat_.Tick(1000 + realm::kCombatBodyLeaveMs, send_);
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{4645});
    // Sending 4645 runs through Observe, and that is what takes the monster off the list.
    EXPECT_TRUE(combat_.Monsters().empty()) << "the leave it sent is followed";
}

TEST_F(FieldCombatTest, MonstersAreFollowedThroughTheirMovesAndLeaves) {
    ShowMonster(10002, 10, 10);
    // A walk to the centre of cell (20, 30) on a 64-cell map.
    send_(realm::GameRecordWriter(4601).U32(10002).U16(static_cast<uint16_t>(20 * 100 + 50 - 3200))
              .U16(static_cast<uint16_t>(3200 - (30 * 100 + 50))).U16(0xFFFF).U16(6).Record());
    // The walk's target is in world units: x is 2050 - 3200 = -1150, sent as a 16-bit two's
    // complement, and z is 3200 - 3050 = 150. Undoing this gives 2050 and 3050, which lie in cells
    // 20 and 30.
    EXPECT_EQ(combat_.Monsters().at(10002).cellX, 20);
    EXPECT_EQ(combat_.Monsters().at(10002).cellY, 30);
    send_(realm::GameRecordWriter(4645).U32(10002).Record());
    EXPECT_TRUE(combat_.Monsters().empty());
    sent_.clear();
    ASSERT_TRUE(Client(Attack(10002, 0)));
    // A target that is not in the list is answered like a dead body, so the client is not left
    // waiting.
    EXPECT_EQ(sent_.at(0)[10], 255) << "a monster that left is not hit";
    // Cut records are not read.
    send_({0x12, 0x20, 0x00});
    // The two cut records are a 4640 (0x1220) with one byte of its id and a 3999 (0x0F9F) with one
    // byte of its target.
    EXPECT_TRUE(combat_.Monsters().empty());
    EXPECT_FALSE(Client({0x0F, 0x9F, 0x00}));
}

TEST_F(FieldCombatTest, ADroppedItemIsPickedUpIntoTheInventoryOnce) {
    ShowMonster(10001, 40, 40);
    // Two hits of 25 use up the 50 hit points; the third falls on the dead body and must not count
    // as another kill.
    for (uint16_t r : {7, 7, 7}) Client(Attack(10001, r));
    ASSERT_EQ(combat_.Kills(), 1);
    sent_.clear();
    // The first drop gets the base id itself.
    const std::vector<uint8_t> pickUp = realm::GameRecordWriter(2020).U32(realm::kCombatDropGroundIdBase).Record();
    ASSERT_TRUE(Client(pickUp));
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{2022, 2015, 2021}));
    // Here -1 is the success value, while the same byte in a skill's start record means refused.
    EXPECT_EQ(sent_[0][6], 0xFF) << "result -1: picked up";
    EXPECT_EQ(BigEndianAt(sent_[1], 7, 4), kOwn) << "picked by the own character";
    EXPECT_EQ(BigEndianAt(sent_[2], 2, 4), realm::kCombatDropItem);
    EXPECT_EQ(sent_[2][10], 2) << "into the body store, the inventory";
    EXPECT_EQ(combat_.PickUps(), 1);
    sent_.clear();
    // The first pick-up uses the ground item up, so a repeated request cannot give the item twice.
    EXPECT_FALSE(Client(pickUp)) << "gone: left to the peer's other answers";
    EXPECT_TRUE(sent_.empty());
    // An item another script showed is not its to answer.
    send_(realm::GameRecordWriter(2005).U32(1000000123).U32(100).U8(1).U8(1).U16(1).U32(0).U32(0).U8(0).Text("")
              .U32(0).U8(0).Record());
    // Only drops of its own kills are answered, although this item was also seen through Observe.
    EXPECT_FALSE(Client(realm::GameRecordWriter(2020).U32(1000000123).Record()));
}

// One request without a body serves both ways; the object's own sitting state decides which way it
// goes.
TEST_F(FieldCombatTest, SitTogglesTheMotionLockAndPlaysTheSittingPose) {
    ASSERT_TRUE(Client(realm::GameRecordWriter(5050).Record()));
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{5500, 4636}));
    EXPECT_EQ(BigEndianAt(sent_[0], 2, 4), kOwn);
    EXPECT_EQ(BigEndianAt(sent_[0], 6, 4), realm::kSitStatusBit);
    EXPECT_EQ(BigEndianAt(sent_[1], 6, 2), realm::kSitMotion);
    EXPECT_EQ(sent_[1][8], 1) << "looping";
    EXPECT_TRUE(combat_.Sitting());
    sent_.clear();
    ASSERT_TRUE(Client(realm::GameRecordWriter(5050).Record()));
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{5500, 4636}));
    // The whole status word is zero, so the sitting bit is cleared by sending the word without it.
    EXPECT_EQ(BigEndianAt(sent_[0], 6, 4), 0u) << "standing up releases the lock";
    EXPECT_EQ(BigEndianAt(sent_[1], 6, 2), realm::kStandMotion);
    EXPECT_FALSE(combat_.Sitting());
}

TEST(RealmRecordTrace, NamesByServerAndDirection) {
    struct Case {
        realm::RecordServer server;
        bool toServer;
        uint16_t id;
        const char* name;
    };
    // An id has a name only for its server and direction: 4640 is known from the game server and
    // gives "?" towards it.
    const Case cases[] = {
        {realm::RecordServer::Game, true, 3999, "AttackRequest"},
        {realm::RecordServer::Game, false, 4001, "AttackResult"},
        {realm::RecordServer::Game, true, 2020, "PopUpAnswer"},
        {realm::RecordServer::Game, false, 4640, "MonsterAppear"},
        {realm::RecordServer::Game, true, 4640, "?"},
        {realm::RecordServer::Game, false, 65535, "?"},
        {realm::RecordServer::Lobby, true, 31, "Login"},
        {realm::RecordServer::Account, false, 2, "VersionAnswer"},
    };
    for (const Case& c : cases) EXPECT_STREQ(realm::RecordName(c.server, c.toServer, c.id), c.name) << c.id;
}

// The trace switch outlives a call, so the last check, with the trace off, also leaves it off for
// the tests that follow.
TEST(RealmRecordTrace, PrintsOneLineARecordOnlyWhenOn) {
    const std::vector<uint8_t> attack = realm::GameRecordWriter(3999).U32(10001).U16(5).Record();
    const auto printed = [&](bool on) {
        realm::SetRecordTrace(on);
        testing::internal::CaptureStdout();
        realm::TraceRecord(realm::RecordServer::Game, true, attack.data(), attack.size());
        realm::TraceRecord(realm::RecordServer::Game, false, nullptr, 0);
        return testing::internal::GetCapturedStdout();
    };
    // The size counts the two id bytes, but the dump starts after them. An empty record is printed
    // as id 0 without its null pointer being read.
    EXPECT_EQ(printed(true), "game <- 3999 AttackRequest (8 bytes) 00 00 27 11 00 05\ngame -> 0 ? (0 bytes)\n");
    const std::vector<uint8_t> hit = realm::GameRecordWriter(4001).U32(1001).U32(10001).U8(0).U64(21).Record();
    realm::SetRecordTrace(true);
    testing::internal::CaptureStdout();
    realm::TraceRecord(realm::RecordServer::Game, false, hit.data(), hit.size());
    // Of the 17 bytes after the id only the first 12 are shown, and the two dots mark the rest;
    // the damage of 21 falls in the part left out.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "game -> 4001 AttackResult (19 bytes) 00 00 03 e9 00 00 27 11 00 00 00 00 ..\n");
    EXPECT_EQ(printed(false), "");
    EXPECT_FALSE(realm::RecordTraceOn());
}

}  // namespace
