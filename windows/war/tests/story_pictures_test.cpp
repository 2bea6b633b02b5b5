// The story pictures of the room windows: the map picture and the cast
// faces come from their archives with opaque magenta made transparent, and
// the faces fill the slots from the first one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/archive/tests/archive_fixture.h"
#include "data/story_tables.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/texture.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/archive_writer.h"
#include "tools/texture_samples.h"
#include "windows/war/story_details.h"

namespace {

using namespace platform::gfx;

class StoryPicturesTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<Device> device;
        ASSERT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
        ASSERT_TRUE(dxCreateDeviceWrapper(device));
    }
    void TearDown() override {
        dxMHTexCache::Clear();
        dxDestroyDeviceWrapper();
        ArchiveTest::TearDown();
    }
    // An archive of 4 x 4 pictures whose corner texel is opaque magenta.
    void WritePictures(ArchiveId id, const std::vector<std::string>& names) {
        tools::ArchiveWriter writer;
        for (const std::string& name : names) ASSERT_TRUE(writer.Add(name, tools::EncodePng(4, 4, tools::SamplePicture(4, 4))));
        WritePair(id, writer);
        ASSERT_TRUE(LoadArchiveIndex(id));
    }
    // The first texel of a loaded picture.
    static uint32_t Corner(const StoryArchivePicture& picture) {
        EXPECT_TRUE(picture.Loaded()) << picture.Name();
        if (!picture.Loaded() || picture.File()->Parts().empty()) return 0xDEADBEEF;
        const auto& texture = dynamic_cast<HeadlessTexture&>(*picture.File()->Parts()[0].texture);
        uint32_t texel = 0;
        std::memcpy(&texel, texture.Level(0)->Bytes().data(), 4);
        return texel;
    }

    HeadlessDirect3D d3d_{HeadlessConfig::Default()};
};

TEST_F(StoryPicturesTest, TheMapAndFacePicturesShowTheirMagentaAsTransparent) {
    WritePictures(13, {"0000042_sf.png"});
    WritePictures(15, {"0007_01.png", "0009_01.png"});
    StoryCaptureRecord story;
    story.value74 = 42;
    story.slotValues[1] = 7;  // the first cast has no face
    story.slotValues[3] = 9;
    StoryPictures pictures;
    pictures.Load(&story);
    EXPECT_EQ(Corner(pictures.map), 0u) << "magenta made transparent";
    EXPECT_EQ(pictures.faces[0].Name(), "0007_01.png") << "the faces fill the slots from the first";
    EXPECT_EQ(Corner(pictures.faces[0]), 0u);
    EXPECT_EQ(Corner(pictures.faces[1]), 0u);
    EXPECT_FALSE(pictures.faces[2].Loaded());
}

}  // namespace
