// The effect manager's frame: 200 live effects whose particle tracks ask for
// 5,000 particles a frame (the 2048-slot pool keeps what it can), updated
// and drawn in every blend pass on the recording device. CPU time a frame.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "effect/effect_context.h"
#include "effect/effect_files.h"
#include "effect/effect_pack.h"
#include "effect/vyr_effect.h"
#include "engine3d/device_wrapper.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "tools/archive_writer.h"
#include "tools/effect_samples.h"

namespace {

using namespace platform::gfx;

constexpr int kEffects = 200;
constexpr int kParticlesPerEffect = 25;  // 5,000 a frame in all

// A glowing quad with an emitter of 25 sparks a frame, repeating.
tools::EffectNodeDraft Sparkler() {
    tools::EffectNodeDraft glow{"glow", "GLOW.EFI", 0, 60, 0, {0, 0, 0}, 4, 0, 0, {}, {}};
    tools::EffectNodeDraft sparks{"sparks", "SPARK.EFI", 0, 60, 0, {0, 10, 0}, 0, 0, 0, {}, {}};
    tools::EffectTrackDraft emit{4, 0, 60, {}, {}};
    emit.I(104, kParticlesPerEffect).I(32 + 8, 3).F(32 + 12, 10.0f).F(32 + 20, 4.0f);
    // The offsets advance by 4 for each float: -2 goes to 68, 72 and 76, and +2 to 80, 84 and 88,
    // so the two triples lie back to back without overlapping.
    for (size_t i = 0; i < 3; ++i) emit.F(32 + 36 + 4 * i, -2.0f).F(32 + 48 + 4 * i, 2.0f);
    // 0xFFFFC040 is above the int32_t maximum, so the cast passes the same 32 bits as a negative
    // number.
    emit.I(32 + 76, 8).I(32 + 80, 12).I(32 + 84, static_cast<int32_t>(0xFFFFC040u));
    sparks.tracks = {emit};
    return tools::EffectNodeDraft{"root", "", 0, 60, 1, {0, 0, 0}, 4, 0, 0, {}, {glow, sparks}};
}

// Builds everything an effect frame needs: a temporary archive on disk, the recording device and
// 200 playing effects. The archive table, base directory, file loader and device wrapper are
// process-wide, so only one instance may exist at a time, and the destructor has to undo each
// registration.
class EffectWorld {
public:
    EffectWorld()
        : root_(std::filesystem::temp_directory_path() / ("vyr_bench_effects_" + std::to_string(platform::GetProcessId()))),
          d3d_(HeadlessConfig::Default()) {
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
        table_ = std::make_unique<ArchiveIndex[]>(kArchiveCount);
        SetArchiveTable(table_.get());
        tools::ArchiveWriter writer;
        for (const auto& [name, bytes] : tools::SampleEffectDefinitions()) writer.Add(name, std::span<const uint8_t>(bytes));
        std::string rel = GetArchiveHeaderName(kEffectArchive);
        // On POSIX systems std::filesystem treats a backslash as an ordinary character. Without
        // the replacement, parent_path() below would miss the subdirectories in the archive name.
        for (char& c : rel) c = c == '\\' ? '/' : c;
        const std::filesystem::path hed = root_ / rel;
        std::filesystem::create_directories(hed.parent_path());
        const tools::ArchivePairBytes pair = writer.Build();
        Write(hed, pair.index);
        // replace_extension changes the path it is called on, so it works on a temporary copy. The
        // records file lands beside the index with the same stem.
        Write(std::filesystem::path(hed).replace_extension("dat"), pair.records);
        // Both archive files have to be on disk, and the archive table registered, before the
        // index is loaded.
        LoadArchiveIndex(kEffectArchive);
        SetEffectFileArchive(kEffectArchive);

        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<Device> device;
        d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        device_ = std::dynamic_pointer_cast<HeadlessDevice>(device);
        dxCreateDeviceWrapper(device);
        device_->BeginScene();

        manager_.Initialize(0);
        // The built effect is placed directly into record 1, the id PlayEffect is given below, so
        // this has to come before the loop.
        GetEffectPackIndex().records[1] = {{0, 0}, tools::BuildEffectImage(Sparkler())};
        for (int i = 0; i < kEffects; ++i) {
            // Lays the effects out in 20 columns and 10 rows, 30 units apart. Effect 199 has
            // column 19 and row 9, which puts it at x = 570, z = 270.
            const ::Vector3 at{static_cast<float>(i % 20) * 30.0f, 0.0f, static_cast<float>(i / 20) * 30.0f};
            manager_.PlayEffect(1, &at, -1.0f, true, nullptr);
        }
        const int32_t viewport[4] = {0, 0, 640, 480};
        manager_.SetView({300, 200, -400}, {300, 0, 150}, viewport);
    }
    ~EffectWorld() {
        // Members are destroyed only after this body ends, when the wrapper and archives are
        // already gone. The manager is therefore finalized first, while they still exist.
        manager_.Finalize();
        GetEffectPackIndex().records.clear();
        SetEffectFileArchive(-1);
        dxDestroyDeviceWrapper();
        device_.reset();
        CloseAllArchives();
        // The global table pointer is cleared before table_ frees the array it points to. The
        // archives are closed before that, while the table is still registered.
        SetArchiveTable(nullptr);
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(root_);
    }
    void Frame() {
        manager_.UpdateAll(1.0f / 30.0f);
        manager_.Draw(0);
        // Without this the recorded calls would pile up over the whole run.
        device_->ClearCalls();
    }
    size_t LiveParticles() const { return const_cast<CVyrEffectManager&>(manager_).Particles().ActiveCount(); }

private:
    static void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        platform::WriteFileAtomically(path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Members are destroyed in reverse order, so manager_ goes before the device and d3d_, and
    // table_ after them. Keep that in mind when reordering these declarations.
    std::filesystem::path root_;
    std::unique_ptr<ArchiveIndex[]> table_;
    HeadlessDirect3D d3d_;
    std::shared_ptr<HeadlessDevice> device_;
    CVyrEffectManager manager_;
};

void BM_EffectFrame(benchmark::State& state) {
    EffectWorld world;
    // Thirty steps of 1/30 s simulate one second outside the timed loop, so the measurement does
    // not start with an empty pool.
    for (int i = 0; i < 30; ++i) world.Frame();  // fill the pool
    for (auto _ : state) world.Frame();
    state.counters["live_particles"] = static_cast<double>(world.LiveParticles());
    state.counters["effects"] = kEffects;
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMillisecond);

}  // namespace
