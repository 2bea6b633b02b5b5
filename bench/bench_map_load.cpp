// The map load as the loading job runs it: the sample map of the sample data
// tree (environment, sky, terrain) on the recording device.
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
#include "tools/sample_data.h"

namespace {

using namespace platform::gfx;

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
    vyr_test::TempBaseDirectory base_;
    HeadlessDirect3D d3d_{HeadlessConfig::Default()};
};

void BM_LoadSampleMap(benchmark::State& state) {
    SampleField field;
    CFieldMap& map = CFieldMap::Instance();
    for (auto _ : state) {
        map.SetMap(tools::kSampleMapId, 255, 255, 0);
        map.LoadMap();
        state.PauseTiming();
        if (!map.GetGroundModel()->HasTerrain() || !map.GetSky().HasDome()) {
            state.SkipWithError("the sample map did not load");
            break;
        }
        map.Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSampleMap)->Unit(benchmark::kMillisecond);

}  // namespace
