// The realm's answers to the character's equipment requests: what it grants,
// in which order, and what it refuses or leaves to others.
#include <gtest/gtest.h>

#include <vector>

#include "tools/realm/equip_keeper.h"
#include "tools/realm/own_equipment.h"
#include "tools/realm/tests/record_id.h"

namespace {

using realm_test::IdOf;

// Id 2535 (0x09E7), then the serial with its high byte first, then the wanted place.
std::vector<uint8_t> EquipRequest(uint32_t serial, uint8_t place) {
    return {0x09, 0xE7, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial), place};
}
// Id 2530 (0x09E2). The place sits at byte 6 as in the equip request, but two more bytes follow
// it.
std::vector<uint8_t> MoveRequest(uint32_t serial, uint8_t place) {
    return {0x09, 0xE2, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial), place, 0, 1};
}
// Works for both answers, 2531 and 2536, as each has the serial in bytes 2 to 5. The length is not
// checked, so the tests assert the number of answers first.
uint32_t SerialOf(const std::vector<uint8_t>& r) {
    return static_cast<uint32_t>(r[2]) << 24 | static_cast<uint32_t>(r[3]) << 16 | static_cast<uint32_t>(r[4]) << 8 | r[5];
}
// An item missing from the bag gives 0, which no test expects as a place, so a lost item fails the
// comparison.
uint8_t PlaceOf(const std::vector<realm::RealmItem>& bag, uint32_t serial) {
    for (const realm::RealmItem& i : bag)
        if (i.serial == serial) return i.place;
    return 0;
}

// The two answers order their last bytes differently: 2531 has the result at 6 and the place at 7,
// while 2536 has the place at 6 and the result at 7.
TEST(EquipKeeperTest, PuttingOnMovesWhatThePlaceHeldIntoTheBagFirst) {
    std::vector<realm::RealmItem> bag = realm::OwnEquipmentItems();
    const auto out = realm::AnswerEquipRequest(EquipRequest(7009, 6), bag);  // the iron helm onto the head
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(IdOf(out[0]), 2531);
    EXPECT_EQ(SerialOf(out[0]), 7001u) << "the leather helm";
    EXPECT_EQ(out[0][6], 0) << "granted";
    EXPECT_EQ(out[0][7], 2) << "into the bag";
    EXPECT_EQ(IdOf(out[1]), 2536);
    EXPECT_EQ(SerialOf(out[1]), 7009u);
    EXPECT_EQ(out[1][6], 6) << "the head";
    EXPECT_EQ(out[1][7], 0) << "granted";
    // The call changes the bag it is given, so the records sent and the stored places are both
    // checked.
    EXPECT_EQ(PlaceOf(bag, 7009), 6);
    EXPECT_EQ(PlaceOf(bag, 7001), 2);
}

// A double click in the bag asks for the item's own place (0): the short
// sword goes into the right hand (8); an item whose place the realm does
// not know is refused.
TEST(EquipKeeperTest, PlaceZeroWearsABladeInTheRightHand) {
    // Both items start in the bag, place 2. Nothing is worn in place 8, so the sword's answer is a
    // single 2536 with no 2531 before it.
    std::vector<realm::RealmItem> bag = {realm::RealmItemOf(1002, 5002, 2), realm::RealmItemOf(1003, 5003, 2)};
    auto out = realm::AnswerEquipRequest(EquipRequest(1002, 0), bag);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(IdOf(out[0]), 2536);
    EXPECT_EQ(out[0][6], 8) << "the right hand";
    EXPECT_EQ(out[0][7], 0) << "granted";
    EXPECT_EQ(PlaceOf(bag, 1002), 8);
    out = realm::AnswerEquipRequest(EquipRequest(1003, 0), bag);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][7], 0xFF) << "refused";
}

// The reverse way: a move request to place 2 is answered with 2531 alone.
TEST(EquipKeeperTest, TakingOffPutsAWornItemIntoTheBag) {
    std::vector<realm::RealmItem> bag = realm::OwnEquipmentItems();
    const auto out = realm::AnswerEquipRequest(MoveRequest(7008, 2), bag);  // the boots
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(IdOf(out[0]), 2531);
    EXPECT_EQ(out[0][6], 0);
    EXPECT_EQ(out[0][7], 2);
    EXPECT_EQ(PlaceOf(bag, 7008), 2);
}

// One answer means a refusal, sent with the id that belongs to the request. No answer means the
// request is left to others, and the row's id is then unused.
TEST(EquipKeeperTest, RequestsItCannotGrantAreRefusedAndOthersLeftAlone) {
    const struct {
        const char* what;
        std::vector<uint8_t> request;
        size_t answers;
        uint16_t id;
    } kRows[] = {
        {"a worn item put on again", EquipRequest(7001, 6), 1, 2536},
        {"a place no item is worn in", EquipRequest(7009, 30), 1, 2536},
        {"a bag item taken off", MoveRequest(7009, 2), 1, 2531},
        {"an item the bag does not hold", EquipRequest(99999, 6), 0, 0},
        {"a move to another store", MoveRequest(7008, 31), 0, 0},
        {"a request cut short", {0x09, 0xE7, 0, 0}, 0, 0},
    };
    for (const auto& row : kRows) {
        // Each row gets a fresh bag, so a change made by one request cannot hide or cause a
        // failure in the next.
        std::vector<realm::RealmItem> bag = realm::OwnEquipmentItems();
        const std::vector<realm::RealmItem> before = bag;
        const auto out = realm::AnswerEquipRequest(row.request, bag);
        ASSERT_EQ(out.size(), row.answers) << row.what;
        if (row.answers == 1) {
            EXPECT_EQ(IdOf(out[0]), row.id) << row.what;
            // The result byte is at 7 in 2536 and at 6 in 2531.
            EXPECT_EQ(static_cast<int8_t>(out[0][row.id == 2536 ? 7 : 6]), -1) << row.what << ": refused";
        }
        // Refused or ignored, a request must leave the place of each item as it was.
        for (size_t i = 0; i < bag.size(); ++i) EXPECT_EQ(bag[i].place, before[i].place) << row.what;
    }
}

}  // namespace
