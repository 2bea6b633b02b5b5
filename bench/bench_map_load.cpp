// The map load as the loading job runs it, on the recording device: the
// sample map of the sample data tree (environment, sky, terrain, grid, map
// objects, route nodes), and the same map with 2,000 map objects.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "chara/chara_load_parser.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"
#include "tools/sample_data.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::gfx;

constexpr int32_t kCrowdedMapId = 10040000;
constexpr int32_t kCrowdObjects = 2000;

// The sample data tree as the client's base directory, its archives open,
// a headless device and the field created.
class SampleField {
public:
    SampleField() : base_("bench_map_load") {
        LockManager::Create();
        std::string error;
        tools::BuildSampleDataTree(base_.root().string(), &error);
        OpenAllArchives();
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 1024;
        p.backBufferHeight = 768;
        std::shared_ptr<Device> device;
        d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        dxCreateDeviceWrapper(device);
        GetDeviceWrapper()->SetBasePath((base_.root() / "data").string());
        AddCrowdedMap();
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        CFieldMap::Instance().Create();
    }
    ~SampleField() {
        CFieldMap::Instance().Unload();
        CCharaLoadParser::Client().ClearCache(-1);
        dxDestroyDeviceWrapper();
        CloseAllArchives();
        LockManager::Destroy();
    }

private:
    // Map 10040000: the sample map's environment, terrain and grid, and 2,000
    // objects of four templates on its cells. The object archives are written
    // again with the sample map's own files and these.
    void AddCrowdedMap() {
        const fs::path root = base_.root();
        const auto write = [&](ArchiveId id, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extra) {
            tools::ArchiveWriter writer;
            tools::AddSampleFieldRecords(id, writer);
            tools::AddFieldSampleRecords(id, writer);
            for (const auto& [name, bytes] : extra) writer.Add(name, std::span<const uint8_t>(bytes));
            const fs::path index = root / platform::NativePath(GetArchiveHeaderName(id));
            const fs::path records = root / platform::NativePath(GetArchiveDataName(id));
            writer.Write(index.string(), records.string());
            LoadArchiveIndex(id);
        };
        std::vector<tools::TemplateDraft> templates;
        for (const char* name : {"crowd_a", "crowd_b", "crowd_c", "crowd_d"}) {
            templates.push_back(tools::TemplateDraft{.name = name, .model = "SMP_CRATE"});
        }
        std::vector<tools::PlacementDraft> placements;
        for (int32_t i = 0; i < kCrowdObjects; ++i) {
            tools::PlacementDraft p{.id = i + 1, .templateName = templates[static_cast<size_t>(i % 4)].name};
            p.cellX = static_cast<uint8_t>(2 + i % 60);
            p.cellY = static_cast<uint8_t>(2 + (i / 60) % 60);
            p.direction = static_cast<int8_t>(i % 8);
            placements.push_back(p);
        }
        write(102, {{"10040000.map", tools::SampleGroundGrid()}});
        write(103, {{"10040000.mod", tools::BuildPlacements(3, placements)}});
        write(104, {{"10040000.otl", tools::BuildTemplates(3, templates)}});
        write(107, {{"10040000.ese", tools::SampleFieldEnvironment()}});
    }

    vyr_test::TempBaseDirectory base_;
    HeadlessDirect3D d3d_{HeadlessConfig::Default()};
};

// Loads the map again and again; objects is the count of map objects the
// load must place.
void LoadMapBench(benchmark::State& state, int32_t mapId, size_t objects) {
    SampleField field;
    CFieldMap& map = CFieldMap::Instance();
    for (auto _ : state) {
        map.SetMap(mapId, 255, 255, 0);
        map.LoadMap();
        state.PauseTiming();
        const size_t placed = map.MapObjects().Objects().size();
        if (!map.IsDataLoaded() || !map.GetSky().HasDome() || placed != objects) {
            state.SkipWithError("the map did not load");
            break;
        }
        state.counters["objects"] = static_cast<double>(placed);
        map.Unload();
        state.ResumeTiming();
    }
}
void BM_LoadSampleMap(benchmark::State& state) { LoadMapBench(state, tools::kSampleMapId, 4); }
BENCHMARK(BM_LoadSampleMap)->Unit(benchmark::kMillisecond);

void BM_LoadMapOf2000Objects(benchmark::State& state) { LoadMapBench(state, kCrowdedMapId, kCrowdObjects); }
BENCHMARK(BM_LoadMapOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
