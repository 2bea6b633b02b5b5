// The rating and game-information pictures of the login screens: opened
// only when the edition shows them, laid out beside each other at the top
// right, and a picture that cannot be opened leaves no window behind.
#include "windows/login/info_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chara/tests/chara_fixture.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_table.h"
#include "platform/os/clock.h"
#include "tools/archive_writer.h"
#include "tools/texture_samples.h"
#include "ui/toolkit/ctrl_base.h"

namespace {

class InfoImageTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        ReserveReadBuffer(1 << 20);
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1000, 700},
                                  nullptr, 0),
                  1);
    }
    void TearDown() override {
        CloseExeGradeInfoImage();
        CloseGameInfoImage();
        CloseCoInfoImage();
        desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
        GetTextTable().Clear();
        CharaTest::TearDown();
    }
    vanta::CCtrlDesktop desktop_;
};

TEST_F(InfoImageTest, OpenedOnlyByTheEditionSwitchAndMissingPicturesLeaveNoWindow) {
    const std::string off = "LOCAL_SYSTEM_DISP_GRADEIMG_OP_LOGIN,\"0\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(off.data(), off.size()));
    OpenLoginInfoImages();
    EXPECT_EQ(desktop_.firstChild, nullptr);

    const std::string on = "LOCAL_SYSTEM_DISP_GRADEIMG_OP_LOGIN,\"1\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(on.data(), on.size()));
    EXPECT_FALSE(OpenExeGradeInfoImage(0));  // no picture archive here
    OpenLoginInfoImages();
    EXPECT_FALSE(GetExeGradeInfoImage().IsCreated());
    EXPECT_FALSE(GetGameInfoImage().IsCreated());
    EXPECT_FALSE(GetCoInfoImage().IsCreated());
    EXPECT_EQ(desktop_.firstChild, nullptr);
}

}  // namespace

namespace {

TEST_F(InfoImageTest, PicturesFromTheArchiveStandBesideEachOtherAtTheTopRight) {
    // 64 x 32 pictures in the archive's 32-bit picture format.
    const auto picture = [](uint8_t grey) {
        return tools::EncodeAtlas(2, 64, 32, {tools::AtlasPart{0, 0, 64, 32, std::vector<uint8_t>(64 * 32 * 4, grey)}});
    };
    tools::ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("exe_gradeinfo.tga", picture(0x80)));
    ASSERT_TRUE(writer.Add("exe_gameinfo.tga", picture(0x40)));
    WritePair(6, writer);  // "exe_co_info.tga" is missing
    ASSERT_TRUE(LoadArchiveIndex(6));
    const std::string on = "LOCAL_SYSTEM_DISP_GRADEIMG_OP_LOGIN,\"1\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(on.data(), on.size()));
    OpenLoginInfoImages();
    const CImageInfoWindow& rating = GetExeGradeInfoImage();
    const CImageInfoWindow& game = GetGameInfoImage();
    ASSERT_TRUE(rating.IsCreated());
    ASSERT_TRUE(game.IsCreated());
    EXPECT_FALSE(GetCoInfoImage().IsCreated());
    // 15 % of 1000 wide, the aspect kept, 2 px from the right edge, 20 from the top.
    EXPECT_EQ(rating.rect, (vanta::Rect{1000 - 150 - 2, 20, 1000 - 2, 20 + 75}));
    EXPECT_EQ(game.rect, (vanta::Rect{848 - 150 - 2, 20, 848 - 2, 20 + 75}));  // to its left
    EXPECT_EQ(rating.layer, 1);
    CloseExeGradeInfoImage();
    EXPECT_FALSE(GetExeGradeInfoImage().IsCreated());
}

}  // namespace

namespace {

// A magenta-keyed PNG of w x h under "data/sprite/" of the base directory.
void WriteSprite(const std::filesystem::path& root, const char* name, uint32_t w, uint32_t h) {
    std::filesystem::create_directories(root / "data" / "sprite");
    const std::vector<uint8_t> png = tools::EncodePng(w, h, std::vector<uint32_t>(w * h, 0xFF336699));
    std::ofstream(root / "data" / "sprite" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class TimedPictureTest : public InfoImageTest {
protected:
    void TearDown() override {
        CloseInfoImage();
        CloseSimpleImage();
        InfoImageTest::TearDown();
    }
    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
};

TEST_F(TimedPictureTest, TheGradePictureEndsByItsDisplayTime) {
    tools::ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("gradeinfo.tga",
                           tools::EncodeAtlas(2, 64, 32, {tools::AtlasPart{0, 0, 64, 32, std::vector<uint8_t>(64 * 32 * 4, 9)}})));
    WritePair(6, writer);
    ASSERT_TRUE(LoadArchiveIndex(6));
    clock_.SetSeconds(10.0);
    ASSERT_TRUE(OpenGradeInfoImage(5000));
    CImageInfoWindow& grade = GetGradeInfoImage();
    EXPECT_EQ(grade.rect, (vanta::Rect{1000 - 150 - 2, 20, 1000 - 2, 20 + 75}));
    clock_.AdvanceMilliseconds(3000);
    ASSERT_TRUE(OpenGradeInfoImage(5000));  // counted from the first opening
    clock_.AdvanceMilliseconds(2001);
    grade.Update();
    EXPECT_FALSE(grade.IsCreated());
}

TEST_F(TimedPictureTest, TheNamedPictureIsCentredAndReplacedByTheNextOne) {
    WriteSprite(root_, "notice.png", 80, 40);
    ASSERT_TRUE(OpenInfoImage(u"notice.png", u"Notice", 0, 0));
    CImageInfoWindow& named = GetNamedInfoImage();
    // Its own size below a caption, centred.
    EXPECT_EQ(named.rect, (vanta::Rect{460, 330, 540, 330 + 40 + 16}));
    ASSERT_TRUE(OpenInfoImage(u"notice.png", u"Notice", 50, 10));
    EXPECT_EQ(named.rect, (vanta::Rect{250, 315, 750, 315 + 70 + 16}));
    // A resized desktop lays it out again in its next update.
    desktop_.rect = vanta::Rect{0, 0, 800, 600};
    named.Update();
    EXPECT_EQ(named.rect, (vanta::Rect{200, 270, 600, 270 + 60 + 16}));
    // Any share the server sends gives a size a window can have.
    ASSERT_TRUE(OpenInfoImage(u"notice.png", u"Notice", 2000000000, 2000000000));
    EXPECT_EQ(named.Width(), 65535);
    EXPECT_FALSE(OpenInfoImage(u"missing.png", u"Notice", 0, 0));
    EXPECT_FALSE(named.IsCreated());
    // A name that would leave the sprite folder is refused.
    const std::vector<uint8_t> png = tools::EncodePng(8, 8, std::vector<uint32_t>(64, 0xFF000000));
    std::ofstream(root_ / "outside.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_FALSE(OpenInfoImage(u"../../outside.png", u"", 0, 0));
    EXPECT_FALSE(named.IsCreated());
}

TEST_F(TimedPictureTest, ThePlainPictureSitsAtItsEdgeForItsTime) {
    WriteSprite(root_, "stage.png", 64, 32);
    clock_.SetSeconds(20.0);
    OpenSimpleImage(u"stage.png", 1000);
    CSimpleImageWindow& plain = CSimpleImageWindow::Instance();
    ASSERT_TRUE(IsSimpleImageOpen());
    ASSERT_TRUE(plain.HasTexture());
    EXPECT_EQ(plain.PictureRect(), (vanta::Rect{468, 334, 532, 366}));  // centred
    SetSimpleImagePlacement(kSimpleImageTop, 0, 25);
    EXPECT_EQ(plain.PictureRect(), (vanta::Rect{468, 25, 532, 57}));
    SetSimpleImagePlacement(kSimpleImageBottom | kSimpleImageRight, -4, 0);
    EXPECT_EQ(plain.PictureRect(), (vanta::Rect{1000 - 64 - 4, 700 - 32, 1000 - 4, 700}));
    clock_.AdvanceMilliseconds(900);
    OpenSimpleImage(u"stage.png", 1000);  // reused, its time restarted
    clock_.AdvanceMilliseconds(900);
    plain.Update();
    EXPECT_TRUE(IsSimpleImageOpen());
    // The device lost and back: the picture comes again.
    plain.ReleaseImage();
    EXPECT_FALSE(plain.HasTexture());
    plain.Reload();
    EXPECT_TRUE(plain.HasTexture());
    clock_.AdvanceMilliseconds(101);
    plain.Update();
    EXPECT_FALSE(IsSimpleImageOpen());
    // A picture that cannot be read keeps the window without a texture.
    OpenSimpleImage(u"missing.png", 0);
    EXPECT_TRUE(IsSimpleImageOpen());
    EXPECT_FALSE(plain.HasTexture());
    clock_.AdvanceMilliseconds(100000);
    plain.Update();
    EXPECT_TRUE(IsSimpleImageOpen());  // time 0: until closed
}

}  // namespace
