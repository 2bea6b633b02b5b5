// The per-map tables: ambient factors, map type pictures and screen bumps.
#include "field/map_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MapTablesTest, RowsInFileOrderFirstMatchWins) {
    CMapTables tables;
    // Both 10020000 rows are kept, since loading does not merge duplicate ids. The comment and
    // blank lines add no row, and the tab and CRLF endings do not spoil the values.
    const std::string ambient = "# id, r, g, b\r\n10020000, 0.5, 0.5,\t0.5\r\n\r\n10020000,2,2,2\r\n7,1\r\n";
    EXPECT_TRUE(tables.LoadAfterMapAmbient(ambient.data(), ambient.size()));
    ASSERT_EQ(tables.AmbientRows().size(), 2u);  // the short row is skipped
    EXPECT_FLOAT_EQ(tables.AmbientRows()[0].green, 0.5f);

    const std::string types = "80001000,1,a.tga,b.tga,c.tga\n80001000,1,x,y,z,w\n";
    EXPECT_TRUE(tables.LoadMapTypes(types.data(), types.size()));
    // Map 80001234 has no row of its own and is answered by the row for 80001000, its last three
    // digits cut to zero.
    EXPECT_EQ(tables.FindMapTypePicture(80001234, 5).value(), "c.tga");
    // An empty string and no value are different answers: 7 yields an empty picture, 8 yields
    // nothing.
    EXPECT_EQ(tables.FindMapTypePicture(80001234, 7).value(), "");
    EXPECT_FALSE(tables.FindMapTypePicture(80001234, 8).has_value());
    EXPECT_FALSE(tables.FindMapTypePicture(80002000, 0).has_value());

    const std::string bumps = "10020000,bump 01 .dds,0.5,0.25,3\n";
    EXPECT_TRUE(tables.LoadScreenBumpTable(bumps.data(), bumps.size()));
    ScreenBumpRow row;
    ASSERT_TRUE(tables.FindScreenBumpRow(10020000, &row));
    EXPECT_EQ(row.texture, "bump01.dds");
    EXPECT_FLOAT_EQ(row.strength, 3.0f);
    // The row still holds the earlier hit, so the next checks show that a miss resets the caller's
    // output.
    EXPECT_FALSE(tables.FindScreenBumpRow(10020001, &row));
    EXPECT_EQ(row.mapId, 0);
    EXPECT_TRUE(row.texture.empty());
}

TEST(MapTablesTest, AmbientKeysByMapKind) {
    // Kind 11 keeps its id for map objects only; kind 7 is cut for all.
    EXPECT_EQ(CMapTables::AmbientKey(85001234, AmbientTarget::MapObject), 85001234);
    EXPECT_EQ(CMapTables::AmbientKey(85001234, AmbientTarget::FreeDisplay), 85001000);
    EXPECT_EQ(CMapTables::AmbientKey(55001234, AmbientTarget::MapObject), 55001000);
    // The ending 003 survives here, so the cut to thousands depends on the map's kind.
    EXPECT_EQ(CMapTables::AmbientKey(10020003, AmbientTarget::Ground), 10020003);
}

}  // namespace
