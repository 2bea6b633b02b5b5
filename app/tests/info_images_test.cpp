// The rating and game-information pictures of the login screens: opened
// only when the edition shows them, laid out beside each other at the top
// right, and a picture that cannot be opened leaves no window behind.
#include "windows/login/info_images.h"

#include <gtest/gtest.h>

#include "chara/tests/chara_fixture.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_table.h"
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
