// The sample tree's scene script, read from its archive and played with the
// sample model on the headless device.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "effect/effect_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "field/scene_script.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/process.h"
#include "tools/sample_data.h"
#include "tools/scene_script_samples.h"

namespace {

namespace fs = std::filesystem;

// Descriptions and motions through the engine's own readers.
struct DescriptionLoader : HscModelLoader {
    // The script passes a complete file name, so nothing is appended here, unlike for motions.
    bool LoadModel(dxModel& model, const std::string& file) override { return model.LoadDescriptionFile(file); }
    // Records the name before trying to set the motion, so a request shows up even if its file
    // fails to load. The motion goes to channel 0, the channel whose pause bit the test reads.
    bool LoadMotion(const std::string& name, dxModel& model, float blend) override {
        motions.push_back(name);
        return model.SetMotionTimed(0, name + ".MRB", blend);
    }
    std::vector<std::string> motions;
};

// Builds a whole data tree on disk and sets up the global services the script player leans on:
// file loader, base directory, archive table, device wrapper and script list. Since these outlive
// a test, TearDown has to take each of them back.
class SceneScriptSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's trees.
        root_ = fs::temp_directory_path() / ("vyr_hsc_sample_" + std::to_string(platform::GetProcessId()));
        // A run that was cut short may have left a tree under the same process id.
        fs::remove_all(root_);
        std::string error;
        ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), &error)) << error;
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
        table_ = std::make_unique<ArchiveIndex[]>(kArchiveCount);
        SetArchiveTable(table_.get());
        // Needs the base directory and the archive table from the lines above, so it cannot move
        // up.
        ASSERT_TRUE(LoadArchiveIndex(tools::kSceneScriptArchive));
        platform::gfx::PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = p.backBufferHeight = 64;
        ASSERT_EQ(d3d_.CreateDevice(0, platform::gfx::D3DDEVTYPE_HAL, {},
                                    platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
                  platform::gfx::D3D_OK);
        ASSERT_TRUE(dxCreateDeviceWrapper(device_));
        GetDeviceWrapper()->basePath = root_.string();
        HscScriptList::Instance().Clear();
        HscScriptList::Instance().SetModelLoader(&loader_);
        HscScriptList::Instance().SetEffectManager(&CEffectManager::Instance());
    }
    void TearDown() override {
        // Comes first so that the script's models and effects go while the device wrapper still
        // exists.
        HscScriptList::Instance().Clear();
        // The list is a singleton and would otherwise keep a pointer to a member of a destroyed
        // fixture.
        HscScriptList::Instance().SetModelLoader(nullptr);
        dxDestroyDeviceWrapper();
        CloseAllArchives();
        SetArchiveTable(nullptr);
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        SetBaseDirectory("");
        // Waits until the archives are closed, as some systems refuse to delete open files.
        fs::remove_all(root_);
    }

    fs::path root_;
    // Owns the table; the archive code gets the bare pointer, which TearDown withdraws before this
    // member is destroyed.
    std::unique_ptr<ArchiveIndex[]> table_;
    platform::gfx::HeadlessDirect3D d3d_;
    std::shared_ptr<platform::gfx::Device> device_;
    DescriptionLoader loader_;
};

TEST_F(SceneScriptSampleTest, TheSampleScriptPlaysWithTheSampleModel) {
    uint32_t size = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(tools::kSceneScriptArchive, tools::kSampleSceneScriptName, &size));
    // The buffer is shared by all reads, so the text is copied out, with its size given rather
    // than relying on a terminator.
    const std::string text(reinterpret_cast<const char*>(GetReadBuffer()), size);
    EXPECT_EQ(text, tools::SampleSceneScript());
    CHscRootObject* root = HscScriptList::Instance().CreateRoot(nullptr);
    ASSERT_EQ(ParseSceneScript(*root, text.c_str()), kHscParsed);
    // Loads the model and starts its motion, which is why both can be checked before the first
    // Tick.
    root->SetTime(0);
    ASSERT_EQ(root->Children().size(), 1u);
    auto& model = static_cast<CHscModelObject&>(*root->Children()[0]);
    ASSERT_NE(model.Model(), nullptr);
    ASSERT_NE(model.Model()->FindPart("tri"), nullptr);  // the description and its geometry loaded
    ASSERT_FALSE(loader_.motions.empty());
    EXPECT_EQ(loader_.motions.front(), "data\\model\\sample\\wave");  // the model's motion, as it loads

    HscScriptList::Instance().Tick(1.5f);  // half way along the first quarter circle
    EXPECT_NEAR(model.Model()->local.position.x, 150.0f, 1e-3f);
    EXPECT_NEAR(model.Model()->local.position.z, 150.0f, 1e-3f);
    ASSERT_NE(model.FindSlot("trail"), nullptr);  // the trail started at 1 s
    EXPECT_EQ(GetRunningEffectNumber(model.FindSlot("trail")->instance), 9932);
    HscScriptList::Instance().Tick(4.0f);         // 5.5 s: fading towards 0.2
    // 0.6 is midway between 1 and 0.2.
    EXPECT_NEAR(model.Model()->parts[0]->alpha, 0.6f, 1e-3f);
    HscScriptList::Instance().Tick(1.0f);  // 6.5 s: the motion pauses
    // Bit 0x4 of the channel's flags is the pause.
    EXPECT_NE(model.Model()->channels[0].flags & 0x4u, 0u);
    HscScriptList::Instance().Tick(6.0f);  // 12.5 s wraps to 0.5
    // Wrapping 12.5 to 0.5 takes a loop of 12 s.
    EXPECT_NEAR(model.time, 0.5f, 1e-4f);
    // The pause set late in the loop must not last into the next round.
    EXPECT_EQ(model.Model()->channels[0].flags & 0x4u, 0u);
}

}  // namespace
