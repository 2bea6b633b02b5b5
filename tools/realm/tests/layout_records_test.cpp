// Records written from a layout type: big-endian scalars, compact counts,
// texts with their zero byte; values that do not fit the layout give no
// record.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "session/message_layout.h"
#include "tools/realm/layout_records.h"

namespace {

using Sample = wire::Msg<0x1234, wire::u8, wire::rep<2, wire::u16>, wire::u32s<300>, wire::strs<8, 2>,
                         wire::bytes<4>, wire::u64>;

// The six fields of the layout take seven values, because the repeated u16 is passed as two
// separate arguments.
TEST(LayoutRecords, FieldsAreWrittenInWireOrder) {
    const std::vector<uint8_t> record =
        realm::LayoutRecord<Sample>(0xAB, 0x0102, 0x0304, realm::U32List{7}, realm::TextList{"a", ""},
                                    realm::ByteList{9, 8}, 0x1122334455667788ull);
    // Each list starts with its count. Each text then carries a length that includes its zero
    // byte, so "a" is written as 2, 'a', 0 and the empty text as 1, 0.
    const std::vector<uint8_t> expected = {
        0x12, 0x34,                                      // id
        0xAB,                                            // u8
        0x01, 0x02, 0x03, 0x04,                          // two u16
        1, 0, 0, 0, 7,                                   // u32 list
        2, 2, 'a', 0, 1, 0,                              // two texts with their zero bytes
        2, 9, 8,                                         // bytes
        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,  // u64
    };
    EXPECT_EQ(record, expected);
}

TEST(LayoutRecords, LongListsTakeTheFiveByteCount) {
    const std::vector<uint8_t> record = realm::LayoutRecord<Sample>(
        0, 0, 0, realm::U32List(253, 1), realm::TextList{}, realm::ByteList{}, 0ull);
    // Stops the test before iterators past the record's end are formed.
    ASSERT_GT(record.size(), 12u);
    // The count starts at offset 7, after the id (2), the u8 (1) and the two u16 (4). It is a 253
    // marker followed by the count in four big-endian bytes; the list length here happens to be
    // 253 too.
    EXPECT_EQ((std::vector<uint8_t>(record.begin() + 7, record.begin() + 12)),
              (std::vector<uint8_t>{253, 0, 0, 0, 253}));
}

TEST(LayoutRecords, ValuesThatDoNotFitTheLayoutGiveNoRecord) {
    EXPECT_TRUE((realm::LayoutRecord<Sample>(0, 0, 0, realm::U16List{1}, realm::TextList{}, realm::ByteList{}, 0ull)
                     .empty()))
        << "a u16 list for a u32 list";
    // Only six values are given, so the u64 at the end has none.
    EXPECT_TRUE((realm::LayoutRecord<Sample>(0, 0, 0, realm::U32List{}, realm::TextList{}, realm::ByteList{}).empty()))
        << "a value short";
    EXPECT_TRUE((realm::LayoutRecord<Sample>(0, 0, 0, realm::U32List{}, realm::TextList{}, realm::ByteList{}, 0ull, 1)
                     .empty()))
        << "a value over";
}

}  // namespace
