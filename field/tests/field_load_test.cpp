// The map load on a worker thread: the files in their fixed order with the
// thousand-base fallback (seen by a recording reader), what the load builds,
// and a map change in the middle of a load. Also run under ThreadSanitizer
// by the test command (the FieldLoad tests).
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "field/tests/field_archives.h"
#include "core/thread/lock_manager.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "field/free_disp_manager.h"
#include "field/map_object_manager.h"
#include "field/ground_model.h"
#include "field/map_env_record.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"
#include "tools/castle_samples.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/mrb_builder.h"

namespace fs = std::filesystem;

namespace {

struct Read {
    int32_t archive;
    std::string name;
    bool found;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
    return out << "{" << r.archive << ", " << r.name << ", " << r.found << "}";
}

class FieldLoadTest : public engine_test::EngineTest {
protected:
    FieldLoadTest() : base_("field_load") {
        LockManager::Create();
        std::string error;
        EXPECT_TRUE(tools::WriteFieldSampleModels(base_.root().string(), &error)) << error;
        GetDeviceWrapper()->SetBasePath((base_.root() / "data").string());
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().Create();
    }
    ~FieldLoadTest() override {
        CFieldMap& map = CFieldMap::Instance();
        map.SetReadObserver({});
        map.Unload();
        map.ClearMapTables();
        CloseAllArchives();
        LockManager::Destroy();
    }

    // Archive number -> files (name, bytes); the indexes are loaded.
    void WriteArchives(const std::map<int32_t, std::vector<std::pair<std::string, std::vector<uint8_t>>>>& files) {
        for (const auto& [archive, entries] : files) {
            tools::ArchiveWriter writer;
            for (const auto& [name, bytes] : entries) ASSERT_TRUE(writer.Add(name, std::span<const uint8_t>(bytes)));
            ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), archive, writer));
        }
    }
    static std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

    // Records every read of the map load.
    void Record() {
        CFieldMap::Instance().SetReadObserver([this](int32_t archive, const std::string& name, bool found) {
            std::lock_guard<std::mutex> lock(mutex_);
            reads_.push_back({archive, name, found});
        });
    }
    std::vector<Read> Reads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_;
    }
    // Runs the load on a thread of its own, as the loading job does.
    static void LoadOnWorker() {
        std::thread worker([] { CFieldMap::Instance().LoadMap(); });
        worker.join();
    }

    vyr_test::TempBaseDirectory base_;
    std::mutex mutex_;
    std::vector<Read> reads_;
};

// Each file of a map without files of its own is tried under its id, then
// under the thousand base; the picking file is tried twice, the terrain
// description (-1) once more under the base.
TEST_F(FieldLoadTest, FilesInOrderWithTheThousandBaseFallback) {
    WriteArchives({{102, {{"00000001.map", Text("-")}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020003, 255, 255, 0);
    Record();
    LoadOnWorker();
    const std::vector<Read> expected = {
        {107, "10020003.ese", false},  {107, "10020000.ese", false},  {111, "10020003.dgp", false},
        {111, "10020000.dgp", false},  {-1, "10020003.TXT", false},   {-1, "10020000.TXT", false},
        {104, "10020003.otl", false},  {104, "10020000.otl", false},  {103, "10020003.mod", false},
        {103, "10020000.mod", false},  {105, "10020003.mof", false},  {105, "10020000.mof", false},
        {106, "10020003.eef", false},  {106, "10020000.eef", false},  {108, "10020003.node", false},
        {108, "10020000.node", false},
    };
    EXPECT_EQ(Reads(), expected);
    EXPECT_TRUE(map.IsDataLoaded());
    EXPECT_EQ(map.GetLoadCameraMode(), 3);
}

// A map that is its own thousand base has no second try, but for the
// picking file, which is tried under the same name again.
TEST_F(FieldLoadTest, BaseMapIsReadOnceButForThePickingFile) {
    WriteArchives({{107, {{"10020000.ese", tools::SampleFieldEnvironment()}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020000, 255, 255, 0);
    Record();
    LoadOnWorker();
    const std::vector<Read> reads = Reads();
    ASSERT_GE(reads.size(), 5u);
    EXPECT_EQ(reads[0], (Read{107, "10020000.ese", true}));
    EXPECT_EQ(reads[1], (Read{111, "10020000.dgp", false}));
    EXPECT_EQ(reads[2], (Read{111, "10020000.dgp", false}));
    EXPECT_EQ(reads[3], (Read{-1, "10020000.TXT", false}));
    EXPECT_EQ(reads[4], (Read{104, "10020000.otl", false}));
    EXPECT_EQ(reads.size(), 9u);
    // The environment was applied: its sky flag turns a kind-1 map to the
    // sky camera mode, its fog is kept.
    EXPECT_TRUE(map.GetSkyFlag());
    EXPECT_EQ(map.GetLoadCameraMode(), 6);
    EXPECT_EQ(MapEnvRecord::Instance().GetFogBlock().fogOn, 1);
}

// The file alias of "mapname.csv" names every file of the load.
TEST_F(FieldLoadTest, FileAliasNamesTheFiles) {
    WriteArchives({{1, {{"mapname.csv", Text("30190005,Hall,,30190000,,0,,0\r\n")}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.LoadMapTables();
    map.SetMap(30190005, 255, 255, 0);
    Record();
    LoadOnWorker();
    const std::vector<Read> reads = Reads();
    ASSERT_FALSE(reads.empty());
    for (const Read& r : reads) EXPECT_EQ(r.name.substr(0, 8), "30190000") << r;
    EXPECT_EQ(map.GetLoadCameraMode(), 5);
}

// A change of map while the first load waits inside its first file: the
// change waits for the load to give up, the load stops before its next
// file, and a load of the new map then runs whole.
TEST_F(FieldLoadTest, ChangeInTheMiddleAbandonsTheFirstLoad) {
    WriteArchives({{107, {{"10020000.ese", tools::SampleFieldEnvironment()}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020000, 255, 255, 0);
    std::mutex gate;
    std::condition_variable changed;
    bool entered = false, release = false;
    std::vector<std::string> names;
    map.SetReadObserver([&](int32_t, const std::string& name, bool) {
        std::unique_lock<std::mutex> lock(gate);
        names.push_back(name);
        if (entered) return;
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    const uint32_t before = map.GetLoadGeneration();
    std::thread worker([&] { map.LoadMap(); });
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return entered; });
    }
    std::thread change([&] {
        map.ReleaseData();
        map.SetMap(10030000, 255, 255, 0);
    });
    // The change announces itself before it waits for the load.
    while (map.GetLoadGeneration() == before) std::this_thread::yield();
    {
        std::lock_guard<std::mutex> lock(gate);
        release = true;
    }
    changed.notify_all();
    worker.join();
    change.join();
    EXPECT_FALSE(map.IsDataLoaded());
    EXPECT_EQ(map.GetCurrentMapId(), 10030000);
    EXPECT_FALSE(map.GetSkyFlag());
    {
        std::lock_guard<std::mutex> lock(gate);
        // Only the environment file of the first map was read, then the
        // change's ground file.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "10020000.ese");
        EXPECT_EQ(names[1], "10030000.map");
    }
    LoadOnWorker();
    EXPECT_TRUE(map.IsDataLoaded());
}

// The main thread reads the field while the worker loads the sample map's
// environment, sky and terrain: the flags it polls and the octree it may
// pick through are safe to read at any time.
TEST_F(FieldLoadTest, MainThreadReadsDuringALoad) {
    WriteArchives({{107, {{"10010000.ese", tools::SampleFieldEnvironment()}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10010000, 255, 255, 0);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        map.LoadMap();
        done.store(true);
    });
    int32_t looks = 0;
    while (!done.load() || looks == 0) {
        (void)map.GetSkyFlag();
        (void)map.GetPickOctree();
        (void)MapEnvRecord::Instance().GetFogBlock();
        (void)map.IsDataLoaded();
        ++looks;
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(map.IsDataLoaded());
    EXPECT_TRUE(map.GetGroundModel()->HasTerrain());
    EXPECT_TRUE(map.GetSky().HasDome());
    EXPECT_GT(looks, 0);
    map.Unload();
    EXPECT_EQ(map.GetCurrentMapId(), 0);
    EXPECT_FALSE(map.IsDataLoaded());
    EXPECT_FALSE(map.GetGroundModel()->HasTerrain());
}

// The garden's parts load on the worker while the main thread asks for the
// server change's motion: the ground model's lock keeps them apart.
TEST_F(FieldLoadTest, AGardenLoadsOnTheWorkerWhileTheFlightMovesIt) {
    std::string error;
    ASSERT_TRUE(tools::WriteCastleGardenSampleModels(base_.root().string(), &error)) << error;
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(tools::kSampleGardenMapId, 255, 255, 1);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        map.LoadMap();
        done.store(true);
    });
    int32_t plays = 0;
    while (!done.load() || plays == 0) {
        PlayGardenModelMotion(GetGardenModels(), 1, 121);
        ++plays;
        std::this_thread::yield();
    }
    worker.join();
    const CGardenModelSet& garden = map.GetGroundModel()->GetGardenModels();
    EXPECT_TRUE(garden.GetPart(0).HasGeometry());
    EXPECT_TRUE(garden.GetPart(6).HasGeometry());
    EXPECT_EQ(garden.GetMotion(), 121);
    EXPECT_TRUE(garden.IsMotionLooping());
    map.Unload();
    EXPECT_FALSE(garden.GetPart(0).HasGeometry());
}

// The environment reload by name: a missing file falls back to the current
// map's thousand base, and on a map that is its own base resets the
// environment.
TEST_F(FieldLoadTest, ReloadEnvironmentFallsBackToTheThousandBase) {
    tools::EseBuilder weather;
    weather.Add(2, tools::EseBuilder::FogChunk(0, 1, 0xFF000000, 1, 2));
    WriteArchives({{107, {{"10020000.ese", weather.Build()}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020003, 255, 255, 0);
    Record();
    map.ReloadEnvironment("event_rain", 0);
    EXPECT_EQ(Reads(), (std::vector<Read>{{107, "event_rain.ese", false}, {107, "10020000.ese", true}}));

    map.SetMap(10020000, 255, 255, 0);
    map.LoadMap();
    ASSERT_EQ(MapEnvRecord::Instance().GetFogBlock().fogOn, 1);
    map.ReloadEnvironment("event_rain", 0);
    EXPECT_EQ(MapEnvRecord::Instance().GetFogBlock().fogOn, 0);
}


// A load of the map again (no teardown between) whose display-object file is
// gone keeps none of the objects the first load placed.
TEST_F(FieldLoadTest, ALoadWithoutDisplayObjectsKeepsNoneOfTheLast) {
    tools::FreeDispItemDraft item{};
    WriteArchives({{105, {{"10020000.mof", tools::BuildFreeDisp(3, false, {{"TREE", {item, item}}})}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020000, 255, 255, 0);
    LoadOnWorker();
    ASSERT_EQ(map.FreeDisplay().Count(), 2u);
    WriteArchives({{105, {{"10030000.mof", Text("-")}}}});
    map.SetMap(10020000, 255, 255, 0);
    LoadOnWorker();
    EXPECT_EQ(map.FreeDisplay().Count(), 0u);
}

// Logout releases the map and with it the story field's chosen pair.
TEST_F(FieldLoadTest, UnloadForgetsTheChosenPair) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    CCharaMngForCli::Get()->SetTargetPair(3, 4);
    CFieldMap::Instance().Unload();
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(0), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(1), 0);
    CCharaMngForCli::Destroy();
}


// The field's start hands the combat NPCs' guarded cells to the mesh, which
// draws them over the ground with the next highlights.
TEST_F(FieldLoadTest, CombatNpcRangeMarksReachTheMesh) {
    WriteArchives({{102, {{"10020000.map", tools::BuildGroundGrid(10, 10, std::vector<tools::GroundCellDraft>(100))}}}});
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020000, 255, 255, 0);
    LoadOnWorker();
    ASSERT_FALSE(map.NaviMesh().Quads().empty());
    ASSERT_NE(CombatNpcCellMarkSink(), nullptr);
    CombatNpcCellMarkSink()(CellMark{4, 6, 0x40C000C0u, 1});
    const auto& cells = map.NaviMesh().ColouredCells();
    ASSERT_EQ(cells.count(4 * 1000 + 6), 1u);
    EXPECT_EQ(cells.at(4006).colours.count(0x40C000C0u), 1u);
    EXPECT_EQ(cells.at(4006).blink, 1);
    map.NaviMesh().DrawHighlights();  // drawn once, then forgotten
    EXPECT_TRUE(cells.empty());
}


// A terrain whose geometry carries a collision record: the record is an
// occluder quad (three corners, the fourth in its last three words) that
// the terrain's octree keeps and the map load hands on to the map object
// and display object octrees.
TEST_F(FieldLoadTest, TheTerrainsOccluderQuadsReachEveryObjectOctree) {
    tools::MrbBuilder geometry;
    geometry.chunks.push_back(tools::MrbBuilder::SkeletonChunk({tools::MrbBuilder::Bone{"root"}}));
    tools::MrbBuilder::Mesh tile;
    tile.name = "ground";
    tools::MrbBuilder::AddQuad(tile, {{{-800, 0, -800}, {-800, 0, 800}, {800, 0, 800}, {800, 0, -800}}}, {0, 1, 0});
    geometry.chunks.push_back(tools::MrbBuilder::MeshChunk(tile));
    tools::MrbBuilder::Triangle wall;  // a wall at z = 300, 400 wide and 300 high
    wall.corners = {-200, 0, 300, 200, 0, 300, -200, 300, 300};
    wall.extra = {200, 300};
    wall.tag = std::bit_cast<uint32_t>(300.0f);
    geometry.chunks.push_back(tools::MrbBuilder::TriangleChunk({wall}));
    const std::vector<uint8_t> bytes = geometry.Build();
    const std::filesystem::path data = base_.root() / "data";
    std::ofstream(data / "model" / "field" / "wall.mrb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(data / "10020000.TXT", std::ios::binary) << "[Model]\r\nModel = \"model\\field\\wall.mrb\"\r\n";
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(10020000, 255, 255, 0);
    LoadOnWorker();
    CGroundModelForCli* ground = map.GetGroundModel();
    ASSERT_NE(ground, nullptr);
    ASSERT_TRUE(ground->HasTerrain());
    const std::vector<dxOccluder>& occluders = ground->GetOctree().Occluders();
    ASSERT_EQ(occluders.size(), 1u);
    EXPECT_EQ(occluders[0].corners[3].x, 200.0f);
    EXPECT_EQ(occluders[0].corners[3].y, 300.0f);
    EXPECT_EQ(occluders[0].corners[3].z, 300.0f);
    EXPECT_FLOAT_EQ(occluders[0].plane.c, 1.0f) << "the plane of the first three corners";
    EXPECT_EQ(ground->GetOctreeObjectCount(), 1);
    for (const dxOctree* octree : {&CMapObjMngForCli::Get()->Octree(), &CFreeDispMngForCli::Get()->Octree()}) {
        ASSERT_EQ(octree->Occluders().size(), 1u);
        EXPECT_EQ(octree->Occluders()[0].corners[2].y, 300.0f);
    }
    // The objects' trees rebuilt within the map keep the terrain's quads; a
    // second load of the map replaces them rather than adding to them.
    CMapObjMngForCli::Get()->RemoveAll();
    EXPECT_EQ(CMapObjMngForCli::Get()->Octree().Occluders().size(), 1u);
    map.SetMap(10020000, 255, 255, 0);
    LoadOnWorker();
    EXPECT_EQ(CMapObjMngForCli::Get()->Octree().Occluders().size(), 1u);
    EXPECT_EQ(CFreeDispMngForCli::Get()->Octree().Occluders().size(), 1u);
}

}  // namespace
