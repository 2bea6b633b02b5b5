/*
 * Calls the 2D image drawing functions and checks the command bytes they leave in the shared 2D
 * draw list; no pixels are read back. The base fixture creates and begins that list before a test
 * body runs. A test draws, Recorded() closes the open quad run and decodes the bytes into tagged
 * commands, and Quads() keeps the rectangles to compare. The derived fixture adds a real picture
 * on disk for the provider and tween tests. List and image provider are global, so the fixture
 * puts both back afterwards.
 */
#include "engine3d/draw_list.h"
#include "engine3d/image_draw.h"
#include "engine3d/tests/engine_fixture.h"
#include "platform/os/file_system.h"
#include "tools/texture_samples.h"

#include <bit>
#include <filesystem>

namespace image_draw_tests {

using namespace engine_test;

// One decoded command: the low byte of its header word, then the 32-bit words that follow. Fields
// are kept as raw bits because a command mixes floats and integers; F() reinterprets one as a
// float and throws if the index is past the end.
struct Command {
    uint8_t tag;
    std::vector<uint32_t> fields;
    float F(size_t i) const { return std::bit_cast<float>(fields.at(i)); }
};

class ImageDrawTest : public EngineTest {
protected:
    ImageDrawTest() {
        EXPECT_TRUE(GetDrawList2D().Create(1 << 16, 1024));
        EXPECT_TRUE(GetDrawList2D().Begin());
    }
    ~ImageDrawTest() override {
        // The list ends before it is released. The provider is cleared because it would outlive
        // the test, and the prepared-quad test expects to start without one.
        GetDrawList2D().End();
        GetDrawList2D().Release();
        SetImageProvider(nullptr);
    }
    std::shared_ptr<Texture> MakeTexture(uint32_t w, uint32_t h) {
        std::shared_ptr<Texture> t;
        // A failed creation is only reported here; the helper still returns its pointer and the
        // test carries on.
        EXPECT_EQ(device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
        return t;
    }
    // The recorded commands in order; run headers are listed with tag 4.
    static std::vector<Command> Recorded() {
        // Bytes per command, indexed by tag and counting the 4-byte header. An entry of 44
        // therefore gives (44 - 4) / 4 = 10 fields, numbered 0 to 9. The walk steps by these sizes
        // alone, so a wrong entry would make each later command decode from the wrong offset.
        static constexpr uint32_t kSizes[] = {4, 8, 12, 16, 4, 40, 44, 32, 36, 16, 20, 16, 8};
        GetDrawList2D().CloseQuadRun();
        const auto s = GetDrawList2D().Commands();
        std::vector<Command> out;
        for (size_t at = 0; at + 4 <= s.size();) {
            uint32_t word = 0;
            std::memcpy(&word, s.data() + at, 4);
            // Only the low byte is the tag; the upper 24 bits of the header word are dropped and
            // do not appear in the fields.
            const auto tag = static_cast<uint8_t>(word);
            Command c{tag, {}};
            for (size_t i = 4; i < kSizes[tag]; i += 4) {
                uint32_t field = 0;
                std::memcpy(&field, s.data() + at + i, 4);
                c.fields.push_back(field);
            }
            out.push_back(c);
            at += kSizes[tag];
        }
        return out;
    }
    static std::vector<Command> Quads(const std::vector<Command>& all) {
        std::vector<Command> out;
        for (const Command& c : all) {
            if (c.tag == tag2d::kRectDepth) out.push_back(c);
        }
        return out;
    }
};

// Fields 0 to 8 are target x, y, width, height, source x, y, width, height and depth; field 9 is
// the colour. Source edges 32 and 64 give width 32. Mirroring swaps the ends: x starts at 64 and
// the width becomes -32, while the target stays the same.
TEST_F(ImageDrawTest, AQuadAtAPointRecordsItsRectangleAndMirroredSource) {
    const auto texture = MakeTexture(128, 64);
    DrawTextureAt(texture, 128, 64, 100, 50, {32, 0, 64, 32}, 0.5f, 0xFF112233, 0, false, false);
    DrawTextureAt(texture, 128, 64, 100, 50, {32, 0, 64, 32}, 0.5f, 0xFF112233, 0, true, false);
    const auto quads = Quads(Recorded());
    ASSERT_EQ(quads.size(), 2u);
    const float expected[] = {100, 50, 32, 32, 32, 0, 32, 32, 0.5f};
    for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(quads[0].F(i), expected[i]) << i;
    EXPECT_EQ(quads[0].fields[9], 0xFF112233u);
    EXPECT_FLOAT_EQ(quads[1].F(4), 64.0f);   // source x from the right edge
    EXPECT_FLOAT_EQ(quads[1].F(6), -32.0f);  // negative source width
}

// The second draw differs only in its x, so mode, rotation, texture and run header appear once and
// it adds a single rectangle. Comparing the whole tag list also pins the order: state first, then
// the run, then its quads.
TEST_F(ImageDrawTest, RepeatedDrawsWriteTheirStateOnceAndShareARun) {
    const auto texture = MakeTexture(64, 64);
    DrawTextureAt(texture, 64, 64, 0, 0, {0, 0, 8, 8}, 0, 0, 0.25f, false, false);
    DrawTextureAt(texture, 64, 64, 10, 0, {0, 0, 8, 8}, 0, 0, 0.25f, false, false);
    std::vector<uint8_t> tags;
    for (const Command& c : Recorded()) tags.push_back(c.tag);
    EXPECT_EQ(tags, (std::vector<uint8_t>{tag2d::kMode, tag2d::kRotation, tag2d::kTexture, tag2d::kRun,
                                          tag2d::kRectDepth, tag2d::kRectDepth}));
}

TEST_F(ImageDrawTest, AQuadWithoutTextureTakesTheVertexColourAndPartsWithoutTextureAreSkipped) {
    DrawTextureAt(nullptr, 0, 0, 0, 0, {0, 0, 8, 8}, 0, 0xFFFFFFFF, 0, false, false);
    TexturePart bare;
    // The part has a real 8 x 8 size, so the missing texture is what gets it skipped.
    bare.right = bare.bottom = 8;
    DrawImagePartsAt(1, &bare, 0, 0, 0, 0, 0, false, false);
    std::vector<std::vector<uint32_t>> stageStates;
    size_t quads = 0;
    for (const Command& c : Recorded()) {
        if (c.tag == tag2d::kStageState) stageStates.push_back(c.fields);
        if (c.tag == tag2d::kRectDepth) ++quads;
    }
    EXPECT_EQ(quads, 1u);
    // Each entry is stage, state, value. Colour and alpha switch to the second argument for the
    // untextured quad, then return to modulate so that later textured quads are not affected. The
    // skipped part adds no entries.
    EXPECT_EQ(stageStates, (std::vector<std::vector<uint32_t>>{{0, D3DTSS_COLOROP, D3DTOP_SELECTARG2},
                                                              {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2},
                                                              {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
                                                              {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE}}));
}

// The parts span 512 + 188 = 700 by 512 and are drawn into 350 x 256, a scale of one half. The
// first cell is 256 wide; the second starts there and is 188 / 2 = 94 wide, ending exactly at 350.
// Its source width is the used 188, not the texture's 256.
TEST_F(ImageDrawTest, StretchedPartsKeepTheirCellsAndTheNarrowLastColumnReachesTheEdge) {
    TexturePart parts[2];
    parts[0].right = 512, parts[0].bottom = 512, parts[0].textureWidth = 512, parts[0].textureHeight = 512;
    parts[0].texture = MakeTexture(512, 512);
    parts[1].right = 188, parts[1].bottom = 512, parts[1].offsetX = 512, parts[1].textureWidth = 256;
    parts[1].textureHeight = 512;
    parts[1].texture = MakeTexture(256, 512);
    DrawImagePartsStretched(2, parts, {0, 0, 350, 256}, 0, 0, 0, false, false);
    const auto quads = Quads(Recorded());
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ((std::vector<float>{quads[0].F(0), quads[0].F(1), quads[0].F(2), quads[0].F(3)}),
              (std::vector<float>{0, 0, 256, 256}));
    EXPECT_EQ((std::vector<float>{quads[1].F(0), quads[1].F(1), quads[1].F(2), quads[1].F(3)}),
              (std::vector<float>{256, 0, 94, 256}));
    EXPECT_FLOAT_EQ(quads[1].F(6), 188.0f);  // the whole source of the part
}

// The file that Provider hands out. It is borrowed: the test points it at the fixture's member and
// resets it before that member is destroyed.
CTextureFile* g_providedFile = nullptr;
// Knows image 7 only. For other numbers it returns 0 and leaves the record untouched; for 7 it
// describes the 16 x 8 top-left piece of the file.
int32_t Provider(int32_t number, ImageRecord* record) {
    if (number != 7) return 0;
    *record = ImageRecord{g_providedFile, {0, 0, 16, 8}, 16, 8};
    return 1;
}

// A 32 x 16 picture opened as a texture file from a fresh folder.
class PictureFileTest : public ImageDrawTest {
protected:
    PictureFileTest() {
        old_ = std::filesystem::current_path();
        // The folder carries the test's name, so tests of this fixture do not share files. It
        // becomes the current folder because the picture is written and opened by a relative name.
        root_ = std::filesystem::temp_directory_path() /
                ("image_draw_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
        const auto png = tools::EncodePng(32, 16, tools::SamplePicture(32, 16));
        EXPECT_TRUE(platform::WriteFileAtomically("pic.png", std::string(png.begin(), png.end())));
        // file_ is a fixture member whose address is given to quads and tweens, so none of them
        // may delete it.
        file_.SetOwned(false);
        EXPECT_TRUE(file_.Open("pic.png"));
    }
    ~PictureFileTest() override {
        // Leave the folder before deleting it; some systems refuse to remove the current
        // directory.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path old_, root_;
    CTextureFile file_;
};

TEST_F(PictureFileTest, PreparedQuadsComeFromTheProviderAndDrawThroughTheFirstPart) {
    PreparedImageQuad quad;
    // A marker value: still finding 99 after the failed calls shows that they did not write to the
    // quad.
    quad.textureWidth = 99;
    EXPECT_FALSE(PrepareImageQuad(7, &quad, {0, 0, 16, 8}, 0, 0, false, false));  // no provider yet
    SetImageProvider(Provider);
    g_providedFile = &file_;
    EXPECT_FALSE(PrepareImageQuad(-1, &quad, {0, 0, 16, 8}, 0, 0, false, false));
    EXPECT_FALSE(PrepareImageQuad(8, &quad, {0, 0, 16, 8}, 0, 0, false, false));
    EXPECT_EQ(quad.textureWidth, 99);  // left as it was
    EXPECT_EQ(DrawImageQuad(quad, 0), 0);

    // The 16 x 8 target has its right edge at 26, and the vertex sits half a pixel before it at
    // 25.5. Texture coordinates divide by the whole picture: 16 / 32 and 8 / 16 both give 0.5. The
    // recorded rectangle further down is back on whole pixels.
    ASSERT_TRUE(PrepareImageQuad(7, &quad, {10, 20, 26, 28}, 0, 0xFF000000, false, false));
    EXPECT_EQ(quad.file, &file_);
    EXPECT_EQ(quad.textureWidth, 32);
    EXPECT_FLOAT_EQ(quad.vertices[1].x, 25.5f);  // top-right
    EXPECT_FLOAT_EQ(quad.vertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(quad.vertices[3].v, 0.5f);  // bottom-left
    EXPECT_EQ(DrawImageQuad(quad, 0), 1);
    const auto quads = Quads(Recorded());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ((std::vector<float>{quads[0].F(0), quads[0].F(1), quads[0].F(2), quads[0].F(3), quads[0].F(6)}),
              (std::vector<float>{10, 20, 16, 8, 16}));
    g_providedFile = nullptr;
}

TEST_F(PictureFileTest, ATweenReachesItsTargetWithinTheMoveWindowAndKeepsItAfterward) {
    CTweenImage tween;
    tween.SetFile(&file_);
    tween.imageWidth = 32;
    tween.imageHeight = 16;
    tween.SetScale(1, 1, 0, 0);
    tween.SetDuration(2000);
    tween.SetMove(0, 0, 100, 50, 0, 200);
    // Reads the newest quad, since earlier steps have recorded theirs too. With no quads it gives
    // (-1, -1), which matches none of the expected positions.
    auto lastQuadAt = [&] {
        const auto quads = Quads(Recorded());
        return quads.empty() ? std::make_pair(-1.0f, -1.0f) : std::make_pair(quads.back().F(0), quads.back().F(1));
    };
    // Advance takes seconds while the move window is in milliseconds: 100 of 200 ms puts the image
    // centre at (50, 25). Less half of 32 x 16, the corner is (34, 17).
    tween.Advance(0.1f);  // half way
    EXPECT_EQ(lastQuadAt(), std::make_pair(34.0f, 17.0f));
    tween.Advance(0.15f);  // 250 ms: at the target
    EXPECT_EQ(lastQuadAt(), std::make_pair(84.0f, 42.0f));
    // The steps add up to 2.25 s, past the 2000 ms duration. An idle tween still draws, so the
    // next step must show the same corner.
    tween.Advance(2.0f);  // the end: the target becomes the start and the tween idles
    EXPECT_EQ(tween.Duration(), 0.0f);
    tween.Advance(0.1f);
    EXPECT_EQ(lastQuadAt(), std::make_pair(84.0f, 42.0f));
    file_.shown = 0;
    const size_t before = Quads(Recorded()).size();
    tween.Advance(0.1f);
    EXPECT_EQ(Quads(Recorded()).size(), before);  // a hidden file draws nothing
}

}  // namespace image_draw_tests
