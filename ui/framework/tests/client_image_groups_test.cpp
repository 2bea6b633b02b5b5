#include "ui/framework/client_image_groups.h"

#include <gtest/gtest.h>

namespace {

// A provider that knows every id but 300 and marks each record with its id.
int32_t MarkedImage(int32_t id, ImageRecord* record) {
    if (id == 300) return 0;
    record->width = id;
    return 1;
}

TEST(ClientImageGroups, EachGroupHoldsItsIdsAndAnUnknownIdStaysEmpty) {
    const ImageProvider before = GetImageProvider();
    SetImageProvider(MarkedImage);
    LoadClientImageGroups();
    // The provider is shared by the process, so the earlier one returns as soon as loading is
    // done.
    SetImageProvider(before);
    const ClientImageGroups& g = GetClientImageGroups();
    EXPECT_EQ(g.secondFrameSet.front().width, 76);
    EXPECT_EQ(g.secondFrameSet.back().width, 84);
    EXPECT_EQ(g.thirdFrameSet.front().width, 85);
    EXPECT_EQ(g.thirdFrameSet.back().width, 93);
    EXPECT_EQ(g.numberRows[0][0].width, 288);
    // Rows hold ten images from 288 on: row 1, column 1 is 288 + 10 + 1 = 299.
    EXPECT_EQ(g.numberRows[1][1].width, 299);
    EXPECT_EQ(g.numberRows[1][2].width, 0);  // 300: unknown
    EXPECT_EQ(g.numberRows[2][9].width, 317);
    EXPECT_EQ(g.twelveImageRows[0][0].width, 318);
    EXPECT_EQ(g.twelveImageRows[1][11].width, 341);
    EXPECT_EQ(g.moreNumberRows[0][0].width, 342);
    EXPECT_EQ(g.moreNumberRows[4][9].width, 391);
    EXPECT_EQ(g.tenImageRow.front().width, 392);
    EXPECT_EQ(g.tenImageRow.back().width, 401);
}

}  // namespace
