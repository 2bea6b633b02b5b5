/*
 * Checks the world map, auto-run, overlap, travel memo and light tables by loading short CSV texts
 * into local containers and querying them. The texts are built around the edges of the format:
 * repeated ids, end markers inside a row or between rows, and reloads. They show that the tables
 * differ in these rules, so a change to one loader should not be copied to another unchecked.
 */
#include "data/world_map_tables.h"

#include <gtest/gtest.h>

#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(WorldMapTables, NodesLinksAndFirstRows) {
    CWorldMapNodeContainer nodes;
    // Node 1 has 0 in column 4 and its link in columns 5 and 6. Node 2 has its link in column 4,
    // which carries no value, so 0 is expected.
    Feed([&](const char* t, size_t n) { return nodes.Load(t, n); },
         "1,100,0,0,0,501,300\n2,100,0,0,502\n1,999\n3,100,0,0,0,7,1,0,5,9,9\n");
    ASSERT_EQ(nodes.Find(1)->links.size(), 1u);
    EXPECT_EQ(nodes.Find(1)->links[0].nodeId, 501);
    EXPECT_EQ(nodes.Find(1)->links[0].value, 300);
    EXPECT_EQ(nodes.Find(1)->mapId, 100) << "the first row of a node is kept";
    EXPECT_EQ(nodes.Find(2)->links[0].value, 0);
    EXPECT_EQ(nodes.Find(3)->links.size(), 1u) << "links end at a node id of 0";
    // A reload replaces the nodes; one without rows leaves none.
    for (const char* text : {"", "# no nodes\n"}) {
        // Node 4 is loaded first on each pass, so a reload that kept old nodes would be noticed.
        Feed([&](const char* t, size_t n) { return nodes.Load(t, n); }, "4,100,0,0,0\n");
        nodes.Load(text, std::char_traits<char>::length(text));
        EXPECT_EQ(nodes.Find(4), nullptr) << "after \"" << text << "\"";
    }

    CWorldMapInfoContainer positions;
    Feed([&](const char* t, size_t n) { return positions.Load(t, n); }, "5,10,1,1,1\n");
    // Map, entry kind and world number must all match; here only the kind differs.
    EXPECT_EQ(positions.Find(5, 0, 10), nullptr);
    EXPECT_NE(positions.Find(5, 1, 10), nullptr);
}

TEST(WorldMapTables, AutoRunTablesStopAtTheFirstEmptyId) {
    CAutorunSubMapContainer subMaps;
    // The row for 11 stands after the end marker and is never stored, so Find returns a default
    // record.
    Feed([&](const char* t, size_t n) { return subMaps.Load(t, n); }, "10,1,0\n0,2,0\n11,3,0\n");
    EXPECT_EQ(subMaps.GetParentMap(10), 1);
    EXPECT_EQ(subMaps.Find(11).subMapId, 0);
    CAutoRunMapNameContainer names;
    Feed([&](const char* t, size_t n) { return names.Load(t, n); }, "5,1,Town\n-1\n6,1,Lost\n");
    EXPECT_EQ(names.Rows().size(), 1u);

    CMapNameOverlapContainer overlaps;
    // Both rows add to the list of map 7, and the 0 ends the second row before "Never".
    Feed([&](const char* t, size_t n) { return overlaps.Load(t, n); }, "7,71,East\n7,72,West,0,Never\n");
    const auto list = overlaps.Find(7);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, u"West");
    EXPECT_TRUE(overlaps.Find(8).empty());
}

TEST(WorldMapTables, TravelMemoGroupsMapsByAreaAndSubArea) {
    CMapListContainer memo;
    Feed([&](const char* t, size_t n) { return memo.Load(t, n); }, "1,A,X\n2,B,Y\n3,A,X\n4,A,Z\n");
    EXPECT_EQ(memo.Areas(), (std::vector<std::u16string>{u"A", u"B"}));
    const auto* a = memo.FindArea(u"A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0].mapIds, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ((*a)[1].subArea, u"Z");
    EXPECT_EQ(memo.FindRow(4)->subArea, u"Z");

    CLightDirContainer lights;
    // Map id 0 is an ordinary key in this table, not an end marker.
    Feed([&](const char* t, size_t n) { return lights.Load(t, n); }, "0,0.5,-1,0.25\n");
    EXPECT_FLOAT_EQ(lights.Find(0)->z, 0.25f);
}

}  // namespace
