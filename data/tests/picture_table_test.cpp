/*
 * Loads several picture files into one container and checks which row of an id survives. The last
 * two arguments of Load are the code page and the source kind, and the kind is stored with each
 * record.
 */
#include "data/picture_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PictureTable, TheFirstRowOfAnIdWinsAcrossFiles) {
    CPictContainer pictures;
    const std::string items = "7,item,item_model\n7,again,second\n0,zero,skipped\n";
    const std::string monsters = "7,monster,monster_model\n8,m,m_model,,,p0,p1,p2,p3,p4\n9,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7,3\n";
    const std::string marked = "\xEF\xBB\xBF" "10,marked,model\n";
    ASSERT_TRUE(pictures.Load(items.data(), items.size(), 932, 0));
    ASSERT_TRUE(pictures.Load(monsters.data(), monsters.size(), 932, 2));
    ASSERT_TRUE(pictures.Load(marked.data(), marked.size(), 932, 2));
    const CharaPartsDesc* d = pictures.Find(7);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->modelName, "item_model");
    EXPECT_EQ(d->sourceKind, 0);
    EXPECT_EQ(pictures.Find(0), nullptr);
    EXPECT_EQ(pictures.Find(8)->partNames[4], "p4");
    EXPECT_EQ(pictures.Find(8)->partNames[5], "");
    // The names p0 to p4 fill five parts; a part without a cell is an empty string.
    EXPECT_EQ(pictures.Find(9)->effectId1, 7);
    EXPECT_EQ(pictures.Find(9)->bodyType, 3);
    // With the mark in front, the cell reads as number 0, and rows with id 0 are skipped.
    EXPECT_EQ(pictures.Find(10), nullptr) << "the mark stays in column 0 without code page 65001";
    ASSERT_TRUE(pictures.Load(marked.data(), marked.size(), 65001, 6));
    EXPECT_EQ(pictures.Find(10)->sourceKind, 6);
}

}  // namespace
