// Chip warehouse records in, warehouse state and texts out, through the game
// receive table: a move's answer finishes or drops the pending move whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chip_tables.h"
#include "game/tests/game_fixture.h"
#include "protocol/chip_warehouse.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "windows/card/chip_warehouse.h"

namespace {

using realm::GameRecordWriter;

// The five numbered errors answer results -1 to -3, and the last text stands for a result without
// one of its own.
constexpr char kChipWarehouseTexts[] =
    "GAME_CHIPWARE_GETMSG,\"took %s x%d\"\n"
    "GAME_CHIPWARE_SETMSG,\"stored %s x%d\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR1,\"chip err 1\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR2,\"chip err 2\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR3,\"chip err 3\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR4,\"chip err 4\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR5,\"chip err 5\"\n"
    "GAME_SMSG_WAREHOUSE_ERR99,\"ware err 99\"\n";

// The warehouse manager is a single shared object, so it is reset both before and after each test;
// a move left pending would otherwise block the next one.
class ChipWarehouseMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadTexts(kChipWarehouseTexts);
        // Only chips 12 and 13 are known, which makes 99 an unknown chip in the list test.
        const std::string chips = "12,10,Red chip\n13,11,Blue chip\n";
        ASSERT_TRUE(CChipContainer::Instance().Load(chips.data(), chips.size(), 932));
        CChipWarehouseManager::Instance().Reset();
    }
    void TearDown() override {
        CChipWarehouseManager::Instance().Reset();
        GetTextTable().Clear();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    // The result is signed but written as 32 bits, so -2 goes out as 0xFFFFFFFE and must be read
    // back as signed.
    static std::vector<uint8_t> Answer(uint16_t id, int32_t result, uint16_t chip, uint8_t count) {
        return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).U16(chip).U8(count).Record();
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
};

TEST_F(ChipWarehouseMessagesTest, OpensAndListsKnownChipsOnly) {
    CChipWarehouseManager& ware = CChipWarehouseManager::Instance();
    const uint8_t three = 3;
    const uint8_t counts[3] = {4, 5, 6};
    // The record holds the number of chips, then all the ids, then all the counts, so a chip and
    // its count are matched by position.
    const auto chips = GameRecordWriter(7821).Raw(&three, 1).U16(12).U16(99).U16(13).Bytes(counts, 3).Record();
    EXPECT_EQ(Parse(chips), 0);
    EXPECT_TRUE(ware.Entries().empty()) << "a closed window takes no chips";
    EXPECT_EQ(Parse(GameRecordWriter(7820).Record()), 0);
    EXPECT_TRUE(ware.IsOpen());
    EXPECT_EQ(ware.Capacity(), 300);
    EXPECT_EQ(Parse(chips), 0);
    ASSERT_EQ(ware.Entries().size(), 2u) << "chip 99 is not in the chip table";
    // The entry id is the chip id added to 700000000: 700000000 + 12.
    EXPECT_EQ(ware.Entries()[0].entryId, 700000012u);
    EXPECT_EQ(ware.Entries()[1].name, u"Blue chip");
    // Blue chip keeps the third count, 6. Skipping the unknown chip must skip its count too, or 5
    // would land here.
    EXPECT_EQ(ware.Entries()[1].count, 6);
    const uint8_t one = 1;
    // Three ids with a single count do not match, and the record is dropped whole, without adding
    // its first chip.
    EXPECT_EQ(Parse(GameRecordWriter(7821).Raw(&three, 1).U16(12).U16(13).U16(13).Bytes(&one, 1).Record()), 0);
    EXPECT_EQ(ware.Entries().size(), 2u) << "fewer counts than chips drop the record";
}

TEST_F(ChipWarehouseMessagesTest, MoveAnswersFinishOrDropThePendingMove) {
    CChipWarehouseManager& ware = CChipWarehouseManager::Instance();
    ware.Open();
    struct Case {
        std::vector<uint8_t> record;
        const char16_t* text;
        bool closes;
    };
    // The same result can mean different texts: -2 gives error 2 for 7828 and error 3 for 7826,
    // and -3 gives errors 4 and 5 in the same way. The cases with -1 and -9 also close the window.
    const Case cases[] = {
        {Answer(7826, 0, 0, 0), u"took Red chip x3", false},
        {Answer(7828, -2, 12, 1), u"chip err 2", false},
        {Answer(7826, -2, 0, 0), u"chip err 3", false},
        {Answer(7828, -3, 12, 1), u"chip err 4", false},
        {Answer(7826, -3, 0, 0), u"chip err 5", false},
        {Answer(7828, -1, 12, 1), u"chip err 1", true},
        {Answer(7828, -9, 12, 1), u"ware err 99", true},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        // Opened anew for each case, since a case may have closed the window.
        ware.Open();
        // The success answer of 7826 carries chip 0 and count 0, so the name and the 3 in "took
        // Red chip x3" can only come from this pending move.
        ASSERT_TRUE(ware.BeginMove({u"Red chip", 3}, false));
        EXPECT_EQ(Parse(c.record), 0);
        EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{c.text}));
        EXPECT_EQ(ware.IsOpen(), !c.closes) << static_cast<int>(c.record[2]);
        // A refused move is cleared just like a finished one; if it stayed, BeginMove would fail
        // in the next case.
        EXPECT_FALSE(ware.Pending().has_value());
        EXPECT_FALSE(ware.Busy());
    }
}

TEST_F(ChipWarehouseMessagesTest, StoredChipIsAddedOnceAndTheOverflowWarns) {
    CChipWarehouseManager& ware = CChipWarehouseManager::Instance();
    ware.Open();
    ASSERT_TRUE(ware.BeginMove({u"Red chip", 99}, true));
    EXPECT_FALSE(ware.BeginMove({u"Blue chip", 1}, false)) << "one move at a time";
    // The answer releases the pending move, which is what lets the next BeginMove succeed.
    EXPECT_EQ(Parse(Answer(7828, 0, 12, 99)), 0);
    ASSERT_EQ(ware.Entries().size(), 1u);
    EXPECT_EQ(ware.Entries()[0].count, 99);
    EXPECT_EQ(ware.Warnings(), 1);
    ASSERT_TRUE(ware.BeginMove({u"Red chip", 2}, false));
    // The wording follows the message id: 7828 says "stored" here too, although this move was
    // begun with false.
    EXPECT_EQ(Parse(Answer(7828, 0, 12, 2)), 0);
    EXPECT_EQ(ware.Entries().size(), 1u) << "a listed chip is not added again";
    EXPECT_EQ(ware.Warnings(), 1);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"stored Red chip x99", u"stored Red chip x2"}));
    std::vector<uint8_t> cut = Answer(7828, 0, 12, 2);
    // Without the count byte at its end the answer does not read, so it can neither finish nor
    // drop the move.
    cut.pop_back();
    ASSERT_TRUE(ware.BeginMove({u"Red chip", 2}, false));
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_TRUE(ware.Pending().has_value()) << "a cut answer leaves the move waiting";
}

}  // namespace
