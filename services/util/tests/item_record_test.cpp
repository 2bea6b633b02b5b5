/*
 * Checks the item decoder by encoding an item with the push functions, decoding it again and
 * comparing field by field. WireItem supplies the bytes and writes them in the order the decoder
 * reads, so a change to the wire order has to be made in both places. The fixture replaces the
 * clock by a manual one, which makes the timer results exact, and dirties the record before each
 * decode. The cases cover a full item, an offset start, the countdown, custom names, cut messages
 * and an id without a table entry.
 */
#include "services/util/item_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item_container.h"
#include "nmw/pack.h"
#include "platform/os/clock.h"

namespace {

// One item on the wire, every field with a distinct value; tests change a
// field before Bytes().
struct WireItem {
    uint32_t serial = 0x01020304, itemId = 50001, value0 = 7, value1 = 8, flags = 0x3;
    uint8_t place = 6;
    // Four different values, so that exchanging slots 2 and 3 would be noticed.
    uint16_t pair[4] = {0x10, 0x11, 0x12, 0x13};  // wire order 0, 1, 3, 2
    uint32_t values[10] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    uint8_t byte0 = 0x21;
    // Has the top bit set to prove that the count is decoded as signed.
    uint16_t count = 0xFFFE;  // -2
    uint64_t stamp0 = 0x1122334455667788ull, stamp1 = 2, stamp2 = 3;
    uint16_t stampWord[3] = {0x31, 0x32, 0x33};
    // The first and last values have unequal halves, 0x1234 and 0x08FF, so taking the high byte
    // would give 0x12 and 0x08 instead of 0x34 and 0xFF.
    uint16_t lowBytes[9] = {0x1234, 0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707, 0x08FF};
    int16_t nameCapacity = 64;
    std::string name = "Pochi";
    uint8_t byte1 = 0x41;
    int32_t remain = 100;
    uint8_t timerFlag = 0, byte2 = 0x51, byte3 = 0x52;

    // Word i of the record is sent as 1000 + i.
    static uint16_t WordValue(int i) { return static_cast<uint16_t>(1000 + i); }

    // Encodes the fields into an oversized buffer and trims it to the bytes written. Each push
    // returns the next position, so the calls must stay in wire order.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b(1024);
        const int cap = static_cast<int>(b.size());
        int at = 0;
        auto u8 = [&](uint8_t v) { at = nmw_push_u8(b.data(), at, cap, v); };
        auto u16 = [&](uint16_t v) { at = nmw_push_u16(b.data(), at, cap, v); };
        auto u32 = [&](uint32_t v) { at = nmw_push_u32(b.data(), at, cap, v); };
        auto u64 = [&](uint64_t v) { at = nmw_push_u64(b.data(), at, cap, v); };
        auto words = [&](int first, int last) {
            for (int i = first; i <= last; ++i) u16(WordValue(i));
        };
        u32(serial); u32(itemId); u32(value0); u8(place); u32(value1); u32(flags);
        u16(pair[0]); u16(pair[1]); u16(pair[3]); u16(pair[2]);
        for (uint32_t v : values) u32(v);
        u8(byte0); u16(count); u64(stamp0); u16(stampWord[0]);
        // Repeats the decoder's irregular order: 13 and 14 come before 2 to 10, and 12 before 11.
        u16(WordValue(13)); u16(WordValue(14)); words(2, 10); u16(WordValue(12)); u16(WordValue(11));
        words(15, 20); u16(WordValue(22)); words(24, 34); words(37, 43);
        for (uint16_t v : lowBytes) u16(v);
        u16(WordValue(0)); u16(WordValue(1));
        u64(stamp1); u16(stampWord[1]); u64(stamp2); u16(stampWord[2]);
        // Sent apart from the name's own byte count, which lets a test state a capacity smaller
        // than the name.
        u16(static_cast<uint16_t>(nameCapacity));
        at = nmw_push_bytes(b.data(), at, cap, name.data(), static_cast<int>(name.size()));
        u8(byte1); u32(static_cast<uint32_t>(remain)); u8(timerFlag); u8(byte2); u8(byte3);
        // Catches a push that failed with a negative position before that value is used as the
        // size.
        EXPECT_GT(at, 0);
        b.resize(static_cast<size_t>(at));
        return b;
    }
};

class ItemRecordTest : public ::testing::Test {
protected:
    // Installs the manual clock for the life of the fixture. 5000 seconds read as the tick
    // 5,000,000.
    ItemRecordTest() : scoped_(clock_) { clock_.SetSeconds(5000); }
    int Unpack(const std::vector<uint8_t>& bytes, int index = 0) {
        // Fills the record with a non-zero pattern, so a field found at 0 was cleared or decoded
        // by UnpackItemRecord and not left over.
        std::memset(&record_, 0xCD, sizeof record_);
        return UnpackItemRecord(&record_, bytes.data(), static_cast<int>(bytes.size()), index);
    }
    // Declared before scoped_, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    platform::ManualClock clock_;
    platform::ScopedClock scoped_;
    ItemRecord record_;
};

TEST_F(ItemRecordTest, FieldsLandInTheirRecordSlots) {
    const WireItem item;
    const std::vector<uint8_t> bytes = item.Bytes();
    // Equality with the size shows that the decoder consumed the item to its last byte.
    ASSERT_EQ(Unpack(bytes), static_cast<int>(bytes.size()));
    const ItemRecord& r = record_;
    EXPECT_EQ(r.Serial, item.serial);
    EXPECT_EQ(r.ItemId, item.itemId);
    EXPECT_EQ(r.Master, CItemContainer::Instance().Find(50001));
    // Needed beside the comparison above, which would also pass if both lookups gave null. The
    // item table must therefore contain 50001.
    EXPECT_NE(r.Master, nullptr);
    EXPECT_EQ(r.Count, -2);
    EXPECT_EQ(r.Value0, 7u);
    EXPECT_EQ(r.Place, 6);
    EXPECT_EQ(r.Value1, 8u);
    EXPECT_EQ(r.ItemFlags, 3u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Pair0[i], item.pair[i]) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Values[i], item.values[i]) << i;
    EXPECT_EQ(r.Byte0, 0x21);
    EXPECT_EQ(r.Stamp0, item.stamp0);
    EXPECT_EQ(r.Stamp0Word, 0x31);
    EXPECT_EQ(r.Stamp1, 2u);
    EXPECT_EQ(r.Stamp1Word, 0x32);
    EXPECT_EQ(r.Stamp2, 3u);
    EXPECT_EQ(r.Stamp2Word, 0x33);
    for (int i = 0; i < 44; ++i) {
        // The slots the wire skips; they must read 0 despite the 0xCD fill.
        const bool offWire = i == 21 || i == 23 || i == 35 || i == 36;
        EXPECT_EQ(r.Words[i], offWire ? 0 : WireItem::WordValue(i)) << "word " << i;
    }
    const uint8_t lowBytes[9] = {0x34, 1, 2, 3, 4, 5, 6, 7, 0xFF};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.Bytes[i], lowBytes[i]) << i;
    EXPECT_EQ(std::u16string(r.CustomName), u"Pochi");
    EXPECT_EQ(r.Byte1, 0x41);
    EXPECT_EQ(r.RemainSeconds, 100);
    EXPECT_EQ(r.TimerFlag, 0);
    // The clock is not at 0, so this shows that the tick is taken only when the timer flag is 1.
    EXPECT_EQ(r.TimerStart, 0u);
    EXPECT_EQ(r.Byte2, 0x51);
    EXPECT_EQ(r.Byte3, 0x52);
    // Client-side fields are cleared.
    EXPECT_EQ(r.ClientValue, 0u);
    EXPECT_EQ(r.Word1, 0);
    EXPECT_EQ(r.ClientA, 0u);
    EXPECT_EQ(r.ClientB, 0u);
    EXPECT_EQ(r.ClientC, 0);
}

TEST_F(ItemRecordTest, StartsAtTheGivenIndexOfAMessage) {
    std::vector<uint8_t> bytes = {0xAA, 0xBB, 0xCC};
    const std::vector<uint8_t> item = WireItem{}.Bytes();
    bytes.insert(bytes.end(), item.begin(), item.end());
    bytes.push_back(0x99);  // a field after the item
    // The result is an index into the whole message, not a length: it stops before the single
    // trailing byte, where a caller would go on reading.
    EXPECT_EQ(Unpack(bytes, 3), static_cast<int>(bytes.size()) - 1);
    EXPECT_EQ(record_.Serial, 0x01020304u);
}

// Starts with 100 seconds: 90 later 10 remain, and after 30 more the elapsed 120 exceed them, so
// the result stops at 0 instead of -20.
TEST_F(ItemRecordTest, RunningTimerCountsDownFromArrival) {
    WireItem item;
    item.timerFlag = 1;
    ASSERT_GT(Unpack(item.Bytes()), 0);
    EXPECT_EQ(record_.TimerStart, 5'000'000u);
    clock_.AdvanceSeconds(90);
    EXPECT_EQ(ItemRemainingSeconds(record_, platform::TimeGetTime()), 10);
    clock_.AdvanceSeconds(30);
    EXPECT_EQ(ItemRemainingSeconds(record_, platform::TimeGetTime()), 0);

    item.timerFlag = 0;
    // Decodes into the same record again, so the zero tick below also shows that the earlier
    // arrival time was wiped.
    ASSERT_GT(Unpack(item.Bytes()), 0);
    EXPECT_EQ(record_.TimerStart, 0u);
    clock_.AdvanceSeconds(90);
    EXPECT_EQ(ItemRemainingSeconds(record_, platform::TimeGetTime()), 100);
}

// Pairs a stated capacity with a real name length. A name is refused when it exceeds the stated
// capacity or the 64-byte buffer, whichever is smaller.
TEST_F(ItemRecordTest, CustomNameCases) {
    const struct {
        int16_t capacity;
        std::string name;
        // The 1 only marks success, as the real result is the end index; a negative value is
        // compared exactly.
        int result;  // > 0: accepted
        std::u16string expected;
    } cases[] = {
        {64, "", 1, u""},
        {0, "", 1, u""},
        {64, "Caf\xC3\xA9", 1, u"Caf\u00e9"},
        {5, "Pochi", 1, u"Pochi"},
        {4, "Pochi", -2, u""},                                // longer than the stated capacity
        {-1, "P", -2, u""},                                  // a negative capacity takes nothing
        {1000, std::string(64, 'n'), 1, std::u16string(63, u'n')},  // kept NUL-ended
        {1000, std::string(65, 'n'), -2, u""},                // larger than the name buffer
        {64, std::string("ab\0cd", 5), 1, u"ab"},             // text ends at the first NUL
    };
    for (const auto& c : cases) {
        WireItem item;
        item.nameCapacity = c.capacity;
        item.name = c.name;
        const int result = Unpack(item.Bytes());
        if (c.result > 0) {
            EXPECT_GT(result, 0) << c.capacity << " " << c.name;
            // The last field on the wire, so its value proves that reading went on correctly after
            // the name.
            EXPECT_EQ(record_.Byte3, 0x52);
        } else {
            EXPECT_EQ(result, c.result) << c.capacity << " " << c.name;
            EXPECT_EQ(record_.Byte1, 0);  // fields after the failure stay 0
            // The last field before the name's capacity: it was decoded, which places the failure
            // at the name itself.
            EXPECT_EQ(record_.Stamp2Word, 0x33);
        }
        EXPECT_EQ(std::u16string(record_.CustomName), c.expected) << c.capacity;
    }
}

TEST_F(ItemRecordTest, ShortMessageFailsAndLeavesLaterFieldsZero) {
    const std::vector<uint8_t> bytes = WireItem{}.Bytes();
    // Cuts the message to nothing, inside the serial, right after the place byte (4 + 4 + 4 + 1 =
    // 13) and one byte short of the end.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{13}, bytes.size() - 1}) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_LT(Unpack(part), 0) << cut;
        EXPECT_EQ(record_.Byte3, 0) << cut;
    }
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + 13);
    EXPECT_LT(Unpack(part), 0);
    EXPECT_EQ(record_.Serial, 0x01020304u);  // read before the end
    // The first field after the 13 bytes, so it is where the read failed.
    EXPECT_EQ(record_.Value1, 0u);
    // A null message is refused with a code of its own, even though the length claims 10 bytes.
    EXPECT_EQ(UnpackItemRecord(&record_, nullptr, 10, 0), -6);
}

// The decode still succeeds with id 0; only the table pointer is null, so code using Master has to
// allow for that.
TEST_F(ItemRecordTest, ItemIdZeroHasNoMasterRecord) {
    WireItem item;
    item.itemId = 0;
    ASSERT_GT(Unpack(item.Bytes()), 0);
    EXPECT_EQ(record_.Master, nullptr);
}

}  // namespace
