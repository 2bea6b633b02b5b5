/*
 * Builds the sample data tree in a scratch folder and reads it back through the engine's own
 * loaders. The fixture clears the folder and creates the file loader before a test, then undoes
 * the shared state afterwards. Tests that read archive entries first build the tree, then set the
 * base directory, then open the archives. Entries arrive in one shared read buffer with their size
 * returned separately, so a result is checked before the next read. Other tests load shaders,
 * textures and models on a headless device, compare two builds byte for byte, and check how a
 * failed build is reported.
 */
#include "tools/sample_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_table.h"
#include "engine3d/bitmap_header.h"
#include "engine3d/bitmap_pixels.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/geometry_loader.h"
#include "engine3d/model.h"
#include "engine3d/motion_data.h"
#include "engine3d/shader_cache.h"
#include "engine3d/texture_file.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/gfx/shader_assembly.h"
#include "platform/os/process.h"
#include "tools/chara_samples.h"
#include "tools/garden_samples.h"
#include "tools/ui_layout_samples.h"
#include "tools/model_samples.h"
#include "tools/sample_help.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as written, so results can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SampleDataTest : public ::testing::Test {
protected:
    // Only the parent folder is cleared and nothing is created, so a build has to make every level
    // itself. With process id 1234 the tree is vyr_sample_1234/tree under the temporary directory,
    // which keeps test programs running at the same time apart.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vyr_sample_" + std::to_string(platform::GetProcessId())) / "tree";
        fs::remove_all(root_.parent_path());
        vanta::vntFileLoader::Create();
    }
    // Archives, text table and read buffer outlive a single test, so they are released here,
    // before the loader goes and the files are deleted.
    void TearDown() override {
        CloseAllArchives();
        GetTextTable().Clear();
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        fs::remove_all(root_.parent_path());
    }
    fs::path root_;
};

TEST_F(SampleDataTest, TheClientOpensTheTreeAndFindsItsFiles) {
    std::string error;
    ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), &error)) << error;
    SetBaseDirectory(root_.string().c_str());
    ASSERT_TRUE(OpenAllArchives());

    uint32_t size = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(1, "strtable.csv", &size));
    // The string is built from the returned size, so the comparison covers every byte and needs no
    // terminator in the buffer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetReadBuffer()), size), tools::SampleTextTable());
    // The table has to be loaded before the next archive read, which puts another file in the
    // buffer. The lookups below depend on it.
    ASSERT_TRUE(GetTextTable().Load(GetReadBuffer(), size));
    EXPECT_FALSE(LookupTextF("GAME_WINDOW_TIP_SIZECHANGE").empty());
    EXPECT_EQ(LookupTextF("LOCAL_SYSTEM_KPH_LOGIN_ENABLE"), u"0");
    // The help button's page is the one the local realm serves.
    const std::string help = "http://127.0.0.1:" + std::to_string(tools::kSampleHelpPort) + tools::kSampleHelpPath;
    // Copying char by char into UTF-16 is enough because the address is plain ASCII.
    EXPECT_EQ(LookupTextF("GAME_HELP_URL"), std::u16string(help.begin(), help.end()));

    ASSERT_TRUE(ReadArchiveFileToBuffer(1, "defaultoption.csv", &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetReadBuffer()), size), tools::SampleDefaultOptions());
    ASSERT_TRUE(ReadArchiveFileToBuffer(1, "ngword.csv", &size));
    // The word list must exist but hold nothing: the read succeeds with size 0.
    EXPECT_EQ(size, 0u);
    // The server list and the layout documents are loose files in the tree, so they are read from
    // disk and not through an archive.
    EXPECT_EQ(ReadFile(root_ / "server.lst"), tools::SampleServerList());
    for (const auto& [name, text] : tools::SampleUiLayoutDocuments())
        EXPECT_EQ(ReadFile(root_ / tools::kUiLayoutSampleFolder / name), text) << name;

    // The device set-up refuses to start without the fixed shaders and the toon ramp.
    for (const auto& [name, text] : tools::SampleShaders()) {
        ASSERT_TRUE(ReadArchiveFileToBuffer(17, name.c_str(), &size)) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetReadBuffer()), size), text);
    }
    ASSERT_TRUE(ReadArchiveFileToBuffer(113, "TOON.BMP", &size));
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(ReadBitmapSize(GetReadBuffer(), size, &width, &height));
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 1u);
    BitmapPixels ramp;
    ASSERT_TRUE(DecodeBitmapPixels(GetReadBuffer(), size, &ramp));  // the device fills the toon ramp from it
    // The low byte of an ARGB value is blue. The ramp is a single row, so front and back are its
    // two ends.
    EXPECT_LT(ramp.argb.front() & 0xffu, ramp.argb.back() & 0xffu);   // dark to light
}

TEST_F(SampleDataTest, TheEngineMakesShadersAndTexturesOfTheSamples) {
    ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), nullptr));
    SetBaseDirectory(root_.string().c_str());
    platform::gfx::HeadlessDirect3D d3d;
    platform::gfx::PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = p.backBufferHeight = 64;
    std::shared_ptr<platform::gfx::Device> device;
    ASSERT_EQ(d3d.CreateDevice(0, platform::gfx::D3DDEVTYPE_HAL, {}, platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING,
                               &p, &device),
              platform::gfx::D3D_OK);
    ASSERT_TRUE(dxCreateDeviceWrapper(device));
    for (const auto& [name, text] : tools::SampleShaders()) {
        // The suffix picks the cache: a name ending in .psh is made as a pixel shader, any other
        // name as a vertex shader with the rigid declaration.
        const bool pixel = name.ends_with(".psh");
        const bool made = pixel ? dxMHPSCache::Create(7, text).Get() != nullptr
                                : dxMHVSCache::Create(7, text, RigidDeclaration(), 0).Get() != nullptr;
        EXPECT_TRUE(made) << name;
    }
    // The character sample's toon shader, an optional shader of the device set-up, which fails the set-up
    // when it does not assemble.
    platform::gfx::ShaderProgram toon;
    std::string shaderError;
    EXPECT_EQ(platform::gfx::AssembleShader(tools::SampleBlendToonShader(), &toon, &shaderError), platform::gfx::D3D_OK)
        << shaderError;
    for (const char* path : {"data\\sprite\\sample\\sample.pta", "data\\sprite\\sample\\sample.dds",
                             "data\\sprite\\sample\\sample.tga", "data\\sprite\\sample\\sample.png",
                             "data\\sprite\\sample\\sample.bmp", "data\\sprite\\interface\\UI\\winparts_00.png",
                             "data\\sprite\\interface\\UI\\talkframe.bmp"}) {
        CTextureFile file;
        file.SetOwned(false);
        EXPECT_TRUE(file.Open(path)) << path;
        EXPECT_GT(file.Width(), 0) << path;
    }
    // The skinned sample model loads in both formats, and its motion samples.
    for (const char* name : {"sample.mrb", "sample.dxg"}) {
        const std::string image = ReadFile(root_ / tools::kSampleModelFolder / name);
        // The span only views the string's bytes, so image has to stay alive while the model
        // loads.
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(image.data()), image.size());
        dxModel model;
        std::string error;
        // The loader is chosen by file name, so both formats go through the same checks below.
        ASSERT_TRUE(GeometryLoaderFor(name)(name, bytes, model, {}, &error)) << name << ": " << error;
        EXPECT_EQ(model.skeleton.BoneCount(), 2u) << name;
        // Stops the test here if the part is missing, since the next line dereferences it.
        ASSERT_NE(model.FindPart("tri"), nullptr) << name;
        EXPECT_EQ(model.FindPart("tri")->lod[0]->Batch(0)->palette.size(), 2u) << name;
    }
    const std::string motionImage = ReadFile(root_ / tools::kSampleModelFolder / "wave.MRB");
    dxMotionData motion;
    ASSERT_TRUE(motion.LoadFromMemory(std::span(reinterpret_cast<const uint8_t*>(motionImage.data()), motionImage.size())));
    EXPECT_EQ(motion.KeyCount(), 2);
    EXPECT_EQ(motion.name, "wave");
    dxDestroyDeviceWrapper();
    SetBaseDirectory("");
}

// The second build runs over the finished tree, so it also covers replacing existing files.
TEST_F(SampleDataTest, RunningAgainWritesTheSameBytes) {
    ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), nullptr));
    const std::string first = ReadFile(root_ / "data" / "xls" / "table.dat");
    const std::string index = ReadFile(root_ / "data" / "xls" / "table.hed");
    // ReadFile gives an empty string for a missing file, and two missing files would compare
    // equal.
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), nullptr));
    EXPECT_EQ(ReadFile(root_ / "data" / "xls" / "table.dat"), first);
    EXPECT_EQ(ReadFile(root_ / "data" / "xls" / "table.hed"), index);
}

TEST_F(SampleDataTest, AnUnwritableDirectoryIsReported) {
    fs::create_directories(root_.parent_path());
    // A regular file now holds the tree's path, so no directory can be made there. The temporary
    // stream closes at the end of the statement, before the build starts. The parent is created
    // first because SetUp removed it.
    std::ofstream(root_) << "a file where the tree should go";
    std::string error;
    EXPECT_FALSE(tools::BuildSampleDataTree(root_.string(), &error));
    // The message has to contain the path that failed.
    EXPECT_NE(error.find(root_.string()), std::string::npos);
}

// Every garden and castle part row of the item table names a picture of its
// own that the item icon archive holds ("<picture>p.TGA").
TEST_F(SampleDataTest, TheGardenAndCastlePartsHavePicturesOfTheirOwn) {
    ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), nullptr));
    SetBaseDirectory(root_.string().c_str());
    ASSERT_TRUE(OpenAllArchives());
    uint32_t size = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(1, "item2.csv", &size));
    const std::string table(reinterpret_cast<const char*>(GetReadBuffer()), size);
    const std::string rows = tools::GardenSampleItemRows();
    // The rows must appear as one unbroken block, in the same order.
    ASSERT_NE(table.find(rows), std::string::npos) << "the rows are part of the item table";
    std::istringstream lines(rows);
    std::set<std::string> pictures;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::string id, model, picture;
        std::getline(cells, id, ',');
        std::getline(cells, model, ',');
        // The picture is the third cell. A row starting "a,b,c" needs the entry cp.TGA in archive
        // 2.
        std::getline(cells, picture, ',');
        // insert reports false in second when the name is already in the set, which exposes a
        // picture used twice.
        EXPECT_TRUE(pictures.insert(picture).second) << id << " shares picture " << picture;
        EXPECT_TRUE(ReadArchiveFileToBuffer(2, (picture + "p.TGA").c_str(), &size)) << id << ": no picture " << picture;
    }
    // Empty rows would pass the search above and skip the loop, so this minimum keeps the test
    // from succeeding on nothing.
    EXPECT_GE(pictures.size(), 11u);
    SetBaseDirectory("");
}

}  // namespace
