// The realm's field show: the event area beside the own character's cell,
// then the camera work and its end, in time order.
#include "tools/realm/field_show.h"

#include <gtest/gtest.h>
#include "tools/realm/tests/record_id.h"

namespace {

using realm_test::IdOf;

TEST(RealmFieldShow, AnAreaBesideTheCharacterThenTheCameraWorkAndItsEnd) {
    const std::vector<realm::FieldEvent> show = realm::FieldShowScript({7, 10010000, 53, 50});
    ASSERT_EQ(show.size(), 3u);
    const std::vector<uint8_t>& area = show[0].record;
    ASSERT_EQ(IdOf(area), 8850);
    ASSERT_EQ(area.size(), 2u + 2 + 4 + 4);
    EXPECT_EQ(area[2] << 8 | area[3], realm::kFieldShowAreaKey);
    EXPECT_EQ(area[4], 55);  // x1, y1, x2, y2
    EXPECT_EQ(area[5], 49);
    EXPECT_EQ(area[6], 56);
    EXPECT_EQ(area[7], 51);
    EXPECT_EQ(area[11], realm::kFieldShowAreaEffect & 0xFF);
    EXPECT_EQ(IdOf(show[1].record), 1563);
    EXPECT_EQ(show[1].record[5], realm::kFieldShowCameraWork);
    EXPECT_EQ(show[1].record[6], 0) << "played at once";
    EXPECT_EQ(IdOf(show[2].record), 1562);
    EXPECT_LT(show[0].atMs, show[1].atMs);
    EXPECT_LT(show[1].atMs, show[2].atMs);
    // A character on the grid's edge keeps its area on the grid's cells.
    const std::vector<realm::FieldEvent> edge = realm::FieldShowScript({7, 10010000, 254, 0});
    EXPECT_EQ(edge[0].record[5], 0);
    EXPECT_EQ(edge[0].record[6], 255);
}

}  // namespace
