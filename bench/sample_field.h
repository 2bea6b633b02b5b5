/*
 * Builds a complete field environment in a constructor and takes it down in the destructor, so a
 * benchmark needs only to keep one object in scope. Data files come first, then the open archives,
 * the device and its wrapper, the extra map, and finally the field, each step resting on earlier
 * ones. Most of this state is reached through process-wide functions and singletons rather than
 * members, so two instances must not overlap in time.
 */
#pragma once
// The sample data tree as the client's base directory, its archives open, a
// headless device and the field created, with one more map: 10040000, the
// sample map's environment, terrain and grid and 2,000 map objects of four
// templates on its cells. The device the engine draws with may be wrapped
// (a timing device) before the wrapper takes it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chara/chara_load_parser.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "field/field_map.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/sample_data.h"

namespace bench {

inline constexpr int32_t kCrowdedMapId = 10040000;
inline constexpr int32_t kCrowdObjects = 2000;

class SampleField {
public:
    using DeviceWrap =
        std::function<std::shared_ptr<platform::gfx::Device>(std::shared_ptr<platform::gfx::Device>)>;

    // An empty wrap hands the created device straight to the engine's wrapper.
    explicit SampleField(const char* tag, const DeviceWrap& wrap = {}) : base_(tag) {
        using namespace platform::gfx;
        LockManager::Create();
        std::string error;
        tools::BuildSampleDataTree(base_.root().string(), &error);
        OpenAllArchives();
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 1024;
        p.backBufferHeight = 768;
        std::shared_ptr<Device> made;
        d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &made);
        // The headless device is kept from before wrapping, so Recorder still reaches it when the
        // engine draws through another device.
        device_ = std::dynamic_pointer_cast<HeadlessDevice>(made);
        dxCreateDeviceWrapper(wrap ? wrap(made) : made);
        GetDeviceWrapper()->SetBasePath((base_.root() / "data").string());
        // This comes before the parser is primed and the field created, so both start with the
        // rewritten archives already indexed.
        AddCrowdedMap();
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        CFieldMap::Instance().Create();
    }
    // Releases in roughly the reverse of the set-up order: the field and parser cache while device
    // and archives still exist, and the lock manager last.
    ~SampleField() {
        CFieldMap::Instance().Unload();
        CCharaLoadParser::Client().ClearCache(-1);
        dxDestroyDeviceWrapper();
        CloseAllArchives();
        LockManager::Destroy();
    }
    // A copy would run the destructor's global teardown a second time.
    SampleField(const SampleField&) = delete;
    SampleField& operator=(const SampleField&) = delete;

    const std::filesystem::path& Root() const { return base_.root(); }
    // The recording device itself.
    platform::gfx::HeadlessDevice& Recorder() const { return *device_; }

private:
    // The object archives are written again with the sample map's own files
    // and the crowded map's.
    void AddCrowdedMap() {
        namespace fs = std::filesystem;
        const fs::path root = base_.root();
        // Builds an archive afresh from the sample records plus the extra files, so the sample map
        // stays available. The index is loaded again at the end because the archives were opened
        // before their files were replaced.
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
            // Ids start at 1. For i = 125 the object has id 126, template crowd_b (125 % 4 = 1),
            // cell 7, 4 and direction 5.
            tools::PlacementDraft p{.id = i + 1, .templateName = templates[static_cast<size_t>(i % 4)].name};
            // Rows of 60 fill x from 2 to 61 and, for 2,000 objects, y from 2 to 35, so no two
            // objects share a cell.
            p.cellX = static_cast<uint8_t>(2 + i % 60);
            p.cellY = static_cast<uint8_t>(2 + (i / 60) % 60);
            p.direction = static_cast<int8_t>(i % 8);
            placements.push_back(p);
        }
        write(102, {{"10040000.map", tools::SampleGroundGrid()}});
        // Placements refer to templates by name, so this file and the template file below must
        // come from the same list.
        write(103, {{"10040000.mod", tools::BuildPlacements(3, placements)}});
        write(104, {{"10040000.otl", tools::BuildTemplates(3, templates)}});
        write(107, {{"10040000.ese", tools::SampleFieldEnvironment()}});
    }

    // Declared first and so destroyed last: the directory outlasts the device objects, and the
    // destructor body has closed the archives by then.
    vyr_test::TempBaseDirectory base_;
    platform::gfx::HeadlessDirect3D d3d_{platform::gfx::HeadlessConfig::Default()};
    std::shared_ptr<platform::gfx::HeadlessDevice> device_;
};

}  // namespace bench
