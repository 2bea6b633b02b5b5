// The field map: map kinds by id and the map files found under a map's own
// id or its thousand base, read from archives written by the test.
#include "field/field_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "field/tests/field_archives.h"
#include "core/thread/lock_manager.h"
#include "field/map_services.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;

namespace {

TEST(MapKindTest, KindsByIdRange) {
    const std::pair<int32_t, int32_t> cases[] = {
        {30190000, 5},  {30198000, 3},  {30280500, 2},  {70123456, 9},   {71000000, 0},  {75000000, 10},
        {92009999, 14}, {92010000, 15}, {92020000, 0},  {100999999, 16}, {101000000, 0}, {0, 0},
        {-10000000, 0}, {9999999, 0},   {10010000, 1},  {20020000, 2},   {45000000, 4},  {55000000, 7},
        {65000000, 8},  {85000000, 11}, {90000001, 12}, {91000001, 13},  {115000000, 17}, {125000000, 18},
    };
    for (const auto& [id, kind] : cases) EXPECT_EQ(GetMapKind(id), kind) << id;
    for (int32_t id = -200000000; id < 200000000; id += 999983) EXPECT_NE(MapKindOfId(id), 6) << id;
}

class FieldMapTest : public ::testing::Test {
protected:
    FieldMapTest() : base_("field_map") {
        LockManager::Create();
        CFieldMap::Instance().Unload();
    }
    ~FieldMapTest() override {
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().ClearMapTables();
        CloseAllArchives();
        LockManager::Destroy();
    }

    // Writes the archives with the files given (archive -> names) and loads
    // their indexes.
    void WriteArchives(const std::map<int32_t, std::vector<std::string>>& files) {
        for (const auto& [archive, names] : files) {
            tools::ArchiveWriter writer;
            for (const std::string& name : names) ASSERT_TRUE(writer.Add(name, std::string_view("bytes of " + name)));
            ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), archive, writer));
        }
    }

    vyr_test::TempBaseDirectory base_;
};

TEST_F(FieldMapTest, FilesComeFromTheMapIdOrItsThousandBase) {
    WriteArchives({{102, {"10020000.map"}}, {107, {"10020003.ese"}}, {104, {"10020000.otl"}}, {108, {"10020003.node"}}});
    CFieldMap& map = CFieldMap::Instance();
    ASSERT_TRUE(map.SetMap(10020003, 4, 5, 0));
    EXPECT_EQ(map.GetCurrentMapId(), 10020003);
    EXPECT_EQ(map.GetTilePosition(), 4 * 256 + 5);
    EXPECT_EQ(map.LoadedFileName(MapFile::Ground), "10020000.map");
    EXPECT_FALSE(map.IsDataLoaded());

    ASSERT_TRUE(map.LoadMap());
    EXPECT_TRUE(map.IsDataLoaded());
    EXPECT_EQ(map.LoadedFileName(MapFile::Environment), "10020003.ese");
    EXPECT_EQ(map.LoadedFileSize(MapFile::Environment), std::string("bytes of 10020003.ese").size());
    EXPECT_EQ(map.LoadedFileName(MapFile::Templates), "10020000.otl");
    EXPECT_EQ(map.LoadedFileName(MapFile::RouteNodes), "10020003.node");
    EXPECT_EQ(map.LoadedFileName(MapFile::Placements), "");
    EXPECT_EQ(map.GetLoadCameraMode(), 3);

    // The base map itself has no further fallback.
    ASSERT_TRUE(map.SetMap(10020000, 255, 255, 0));
    EXPECT_EQ(map.GetPreviousMapId(), 10020003);
    map.LoadMap();
    EXPECT_EQ(map.LoadedFileName(MapFile::Ground), "10020000.map");
    EXPECT_EQ(map.LoadedFileName(MapFile::Environment), "");
}

TEST_F(FieldMapTest, AMapWithoutFilesLoadsAsAnEmptyField) {
    CFieldMap& map = CFieldMap::Instance();
    RequestMapLoad(70000001, 0xff, 0, 0);
    LoadMapData();
    EXPECT_TRUE(IsMapDataLoaded());
    EXPECT_EQ(GetCurrentMapId(), 70000001);
    for (int32_t f = 0; f < static_cast<int32_t>(MapFile::Count); ++f) {
        EXPECT_EQ(map.LoadedFileName(static_cast<MapFile>(f)), "") << f;
    }
    EXPECT_EQ(map.GetLoadCameraMode(), 7);  // a flying-garden map
    ReleaseMapData();
    EXPECT_FALSE(IsMapDataLoaded());
    EXPECT_EQ(GetCurrentMapId(), 70000001);
}

TEST_F(FieldMapTest, TheWorldNumberComesOnlyFromWorldMaps) {
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(12345678, 255, 255, 0);  // kind 1
    EXPECT_EQ(map.GetWorldNumber(), 2);
    map.SetMap(45678901, 255, 255, 0);  // kind 4 keeps the number
    EXPECT_EQ(map.GetWorldNumber(), 2);
    EXPECT_EQ(map.GetMapMillionsDigit(), 5);
    map.SetMap(100300000, 255, 255, 0);  // kind 16
    EXPECT_EQ(map.GetWorldNumber(), 0);
}

// "mapname.csv": id, name, -, file alias, -, display id, -, parent id.
constexpr char kMapNames[] =
    "# comment\r\n"
    "10020000,\"Harbour, east\",0,-5,0,10020000,0,0\r\n"
    "10020000,Second,0,0,0,0,0,0\r\n"
    "10030005,Cellar,0,10020000,0,10030000,0,0\r\n"
    "50123400,Annex,0,0,0,0,0,30000001\r\n";

TEST_F(FieldMapTest, MapNamesAndRowsFromTheNameTable) {
    CFieldMap& map = CFieldMap::Instance();
    ASSERT_TRUE(map.LoadMapNames(kMapNames, sizeof kMapNames - 1));
    ASSERT_TRUE(map.LoadMapNameRows(kMapNames, sizeof kMapNames - 1));
    EXPECT_EQ(map.GetMapName(10020000), u"Harbour, east");  // the first row of an id wins
    EXPECT_EQ(map.GetMapName(10020003), u"Harbour, east");  // through the thousand base
    EXPECT_EQ(map.GetMapName(10040000), u"");
    EXPECT_EQ(map.GetFileAliasId(10020000), 0);  // -5 means none
    EXPECT_EQ(map.GetDisplayMapId(10030005), 10030000);
    EXPECT_EQ(map.GetParentMapId(50123456), 30000001);
    EXPECT_FALSE(map.LoadMapNames("", 0));
    EXPECT_EQ(map.GetMapName(10030005), u"Cellar");  // an empty text leaves the table

    // A map with a file alias reads the files of the alias; a kind-7 map
    // takes the camera of its parent's kind.
    WriteArchives({{102, {"10020000.map"}}, {103, {"10020000.mod"}}});
    map.SetMap(10030005, 255, 255, 0);
    map.LoadMap();
    EXPECT_EQ(map.LoadedFileName(MapFile::Ground), "10020000.map");
    EXPECT_EQ(map.LoadedFileName(MapFile::Placements), "10020000.mod");
    map.SetMap(50123456, 255, 255, 0);
    map.LoadMap();
    EXPECT_EQ(map.GetLoadCameraMode(), 2);  // the parent is of kind 3
}

}  // namespace
