// The equipment look's deferred event data: what the handler encodes the
// executor decodes again, and data that is short or whose list counts run
// past its end or past three is refused.
#include <gtest/gtest.h>

#include "chara/equip_view.h"

namespace {

EquipViewRecord Sample() {
    EquipViewRecord r;
    r.objectId = 1001;
    for (size_t i = 0; i < r.items.size(); ++i) r.items[i] = static_cast<uint32_t>(100 + i);
    r.looks = {{{1, 2}, {3}, {4, 5, 6}}};
    r.lookItemId = 77;
    r.byte1 = -2;
    r.byte2 = 1;
    return r;
}

TEST(EquipViewEventTest, DecodesWhatWasEncoded) {
    const std::vector<uint8_t> data = EncodeEquipViewEvent(Sample());
    EXPECT_EQ(data.size(), (23u + 6u) * 4u);
    EquipViewRecord out;
    ASSERT_TRUE(DecodeEquipViewEvent(data.data(), data.size(), &out));
    EXPECT_EQ(out.objectId, 1001);
    EXPECT_EQ(out.items[13], 113u);
    EXPECT_EQ(out.looks[2], (std::vector<uint16_t>{4, 5, 6}));
    EXPECT_EQ(out.lookItemId, 77u);
    EXPECT_EQ(out.byte1, -2);
    EXPECT_EQ(out.byte2, 1);
}

TEST(EquipViewEventTest, RefusesShortOrOverlongData) {
    std::vector<uint8_t> data = EncodeEquipViewEvent(Sample());
    EquipViewRecord out;
    EXPECT_FALSE(DecodeEquipViewEvent(data.data(), data.size() - 1, &out)) << "the last value cut off";
    EXPECT_FALSE(DecodeEquipViewEvent(data.data(), 20, &out));
    EXPECT_FALSE(DecodeEquipViewEvent(nullptr, 0, &out));
    std::vector<uint8_t> four = data;
    four[3 * 4] = 4;  // list 1 claims four values
    EXPECT_FALSE(DecodeEquipViewEvent(four.data(), four.size(), &out));
    std::vector<uint8_t> slots = data;
    slots[2 * 4] = 15;  // not the fourteen item places
    EXPECT_FALSE(DecodeEquipViewEvent(slots.data(), slots.size(), &out));
    EXPECT_FALSE(ApplyEquipViewEvent(data.data(), data.size())) << "no character holds the id";
}

}  // namespace
