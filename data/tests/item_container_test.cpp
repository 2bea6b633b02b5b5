/*
 * Fills CItemContainer from item rows and then from the lock, rental and seed files that change
 * single columns, and checks records, shared defaults and name searches. A main row replaces the
 * whole record while the column files edit it in place, so the order of loading decides which
 * flags survive. Each test uses its own container, but the default record is shared by all of
 * them.
 */
#include "data/item_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "data/tests/table_feed.h"

namespace {

// An item row of 180 columns with the given columns set.
std::string ItemRow(std::initializer_list<std::pair<int, std::string>> set, int columns = 180) {
    // Columns that are not set stay empty. A column number must be below the column count, as the
    // index is not checked.
    std::vector<std::string> c(columns);
    for (const auto& [k, v] : set) c[k] = v;
    std::string row;
    for (int k = 0; k < columns; ++k) row += (k ? "," : "") + c[k];
    return row + "\n";
}

using data_test::Feed;

TEST(ItemContainer, RowsNamesKindsAndMasks) {
    CItemContainer items;
    const std::string text = "id,model,picture,name\n" +
                             ItemRow({{0, "-3"}, {3, "Negative"}}) +
                             ItemRow({{0, "0"}, {3, "Zero"}}) +
                             ItemRow({{0, "7"}, {3, std::string(40, 'n')}, {5, "SHORT_SWORD"}, {14, "2"}, {17, "1"},
                                      {32, "FAN"}, {33, "CIRCLE"}, {70, "200"}, {103, "1"}, {139, "1"}, {150, "1"},
                                      {161, "5"}, {175, "line$Rkept"}, {178, "1"}}) +
                             ItemRow({{0, "8"}, {3, "Odd kind"}, {5, "short_sword"}}, 120);
    Feed([&](const char* t, size_t n) { return items.Load(t, n, 932); }, text);
    EXPECT_EQ(items.Find(-3)->name, u"Negative") << "a stored negative id is found";
    EXPECT_EQ(items.Find(0), nullptr);
    // A missing negative id and id 0 give null, unlike a missing positive id such as 70000, which
    // gives the default record.
    EXPECT_EQ(items.Find(-1), nullptr);
    const ItemMasterRecord* m = items.Find(7);
    ASSERT_NE(m, nullptr);
    // The name of 40 letters is cut to 36.
    EXPECT_EQ(m->name.size(), 36u);
    EXPECT_EQ(m->kind, 93);
    EXPECT_EQ(m->itemFlags, 0x2u | 0x4u) << "a 2 in column 14 sets bit 1";
    EXPECT_EQ(m->targetType, 3);
    EXPECT_EQ(m->areaShape, 2);
    // 200 does not fit in a signed byte: 200 - 256 = -56.
    EXPECT_EQ(m->elementAttr[0], -56);
    EXPECT_EQ(m->jobMask1, 0x1u | 0x8u);
    EXPECT_EQ(m->jobMask3, 0x8000u);
    EXPECT_EQ(m->flags2, 0x2u);
    EXPECT_EQ(m->description, u"line$Rkept");
    // Kind names are compared with case, so "short_sword" does not match "SHORT_SWORD".
    EXPECT_EQ(items.Find(8)->kind, 0) << "an unknown kind reads as NONE";
    // This row has just 120 columns, and the columns it lacks read as 0.
    EXPECT_EQ(items.Find(8)->recyclePoint, 0);
    EXPECT_EQ(items.GetItemClass(7), 1);
    EXPECT_EQ(items.GetItemClass(0), 0);
    EXPECT_EQ(GetWeaponTypeOfKind(93), 1);
    EXPECT_EQ(GetWeaponTypeOfKind(117), 34);

    const ItemMasterRecord* unknown = items.Find(999999999);
    // Compares addresses: unknown ids share one record, so a caller can recognise it by its
    // pointer.
    EXPECT_EQ(unknown, &CItemContainer::DefaultRecord());
    EXPECT_EQ(unknown->name, u"unknown item");
    EXPECT_EQ(unknown->pictureNo, 10000000);
    EXPECT_EQ(items.Find(70000), unknown);
}

TEST(ItemContainer, LaterFilesReplaceWholeRecordsAndUtf8MarksAreSkipped) {
    CItemContainer items;
    Feed([&](const char* t, size_t n) { return items.Load(t, n, 932); }, ItemRow({{0, "100"}, {3, "First"}}));
    Feed([&](const char* t, size_t n) { return items.LoadLockFlags(t, n); }, "100,0,1\n");
    EXPECT_EQ(items.Find(100)->itemFlags, 0x240u);
    // The mark stands directly in front of the first id. If it were not skipped, "100" would not
    // be read as a number and the row would not replace item 100.
    const std::string marked = "\xEF\xBB\xBF" + ItemRow({{0, "100"}, {3, "\xE6\x97\xA5"}});
    Feed([&](const char* t, size_t n) { return items.Load(t, n, 65001); }, marked);
    EXPECT_EQ(items.Find(100)->name, u"\u65E5") << "decoded with the code page passed in";
    // The lock file therefore has to be loaded after the last item file, or its bits are lost.
    EXPECT_EQ(items.Find(100)->itemFlags, 0u) << "the later row drops the lock bits";
}

TEST(ItemContainer, ColumnFilesNeverChangeTheSharedDefaultRow) {
    CItemContainer items;
    Feed([&](const char* t, size_t n) { return items.Load(t, n, 932); }, ItemRow({{0, "1"}, {3, "Known"}}));
    Feed([&](const char* t, size_t n) { return items.LoadLockFlags(t, n); }, "1,0,2\n0,0,1\n");
    // With 2 in the third column just 0x40 is set; a 1 there, as in the test above, adds 0x200.
    EXPECT_EQ(items.Find(1)->itemFlags, 0x40u);
    Feed([&](const char* t, size_t n) { return items.LoadRentalFlags(t, n); }, "555,1\n556,0\n");
    const ItemMasterRecord* rental = items.Find(555);
    // The rental file names an item that no item file has. It gets a record of its own, filled
    // from the default, and the bit goes there and not into the shared row.
    ASSERT_NE(rental, &CItemContainer::DefaultRecord());
    EXPECT_EQ(rental->name, u"unknown item");
    EXPECT_EQ(rental->itemFlags, 0x100u);
    EXPECT_EQ(items.Find(556), &CItemContainer::DefaultRecord()) << "a rental row of 0 stores nothing";
    // Checked after the lock row for id 0 and the rental rows for unknown ids, which are the ones
    // that could have written to it.
    EXPECT_EQ(CItemContainer::DefaultRecord().itemFlags, 0u);
    Feed([&](const char* t, size_t n) { return items.LoadSeedInfo(t, n); }, "1,0,11,12,13,0,0,300\n");
    EXPECT_EQ(items.Find(1)->seedModelNo[2], 13);
    EXPECT_EQ(items.Find(1)->seedGrowth, 300);
    // The seed row adds 0x80 to the 0x40 left by the lock row, so column files keep each other's
    // bits.
    EXPECT_EQ(items.Find(1)->itemFlags, 0xC0u);
}

TEST(ItemContainer, NameLookups) {
    CItemContainer items;
    Feed([&](const char* t, size_t n) { return items.Load(t, n, 932); },
         ItemRow({{0, "1"}, {3, "Iron Sword"}, {178, "1"}}) + ItemRow({{0, "2"}, {3, "Iron Shield"}}));
    // FindByName needs the whole name but ignores case, so "Iron" alone finds nothing.
    EXPECT_EQ(items.FindByName(u"iron sword")->id, 1);
    EXPECT_EQ(items.FindByName(u"Iron"), nullptr);
    // With false, only items with a 1 in column 178 are listed, which leaves out the shield. With
    // true, both are.
    items.SearchByName(u"Iron", false);
    EXPECT_EQ(items.SearchResult(), (std::vector<int32_t>{1}));
    items.SearchByName(u"Iron", true);
    // Item 1 appears once, so a new search replaces the result of the one before.
    EXPECT_EQ(items.SearchResult(), (std::vector<int32_t>{1, 2}));
    items.SearchByName(u"", true);
    // An empty text matches each item.
    EXPECT_EQ(items.SearchResult().size(), 2u);
}

}  // namespace
