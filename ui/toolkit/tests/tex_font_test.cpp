/*
 * Checks the glyph cache behind CdxTexFont on a headless rasteriser whose pixels can be predicted.
 * A lookup takes a UTF-16 key to a cell in a page, draws the glyph there on the first request, and
 * answers with a code that holds the page number plus one in its high half and the cell in its low
 * half. The first tests watch cells and pages being filled, aged, used up and restored after a
 * device reset. The later ones add a graphics device and follow the texels from the page's own
 * copy into the device texture and the draw list.
 */
#include <gtest/gtest.h>

#include "core/fs/code_page.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace {

using Font = CdxTexFont;

// Gives each test a fresh 12-pixel font, so cells are handed out from page 0, cell 0 in the order
// the test first asks for them.
class TexFontTest : public HeadlessFontTest {
protected:
    void SetUp() override { ASSERT_EQ(font.CreateFont(platform::font::FontDesc{u"Headless Sans", -12}, 0), 1); }
    // A failed lookup is reported without ending the test, which goes on with the reference as
    // FindGlyph left it.
    Font::GlyphRef Glyph(const std::u16string& key) {
        Font::GlyphRef ref;
        EXPECT_EQ(font.FindGlyph(key.c_str(), static_cast<int32_t>(key.size()), &ref), 1);
        return ref;
    }
    // Fills the cache with count distinct characters, starting at first.
    void Fill(int32_t count, char16_t first = 0x4E00) {
        for (int32_t i = 0; i < count; ++i) Glyph(std::u16string(1, static_cast<char16_t>(first + i)));
    }
    Font font;
};

TEST_F(TexFontTest, MetricsAndFirstPages) {
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.XWidth(), 6);
    EXPECT_EQ(font.CellHeight(), 12);
    EXPECT_EQ(font.LineAdvance(), 12.0f);
    // The first pages exist from creation, but just the permanent ones have a texture at once; an
    // ageing page gets its texture when a glyph needs it.
    for (int32_t p = 0; p < Font::kFirstPages; ++p) {
        ASSERT_NE(font.Page(p), nullptr);
        EXPECT_EQ(font.Page(p)->texture.Exists(), p < Font::kPermanentPages) << p;
        EXPECT_EQ(font.Page(p)->ageing, p < Font::kPermanentPages ? 0 : 1) << p;
    }
    EXPECT_EQ(font.Page(Font::kFirstPages), nullptr);
}

// The top four bits carry the level and the low twelve stay set. The level jumps from 4 at
// coverage 21 to 7 at 22, and 56 already gives the full 15.
TEST_F(TexFontTest, CoverageLevelsRaiseTheMiddle) {
    struct Case {
        uint8_t coverage;
        uint16_t texel;
    } cases[] = {{0, 0x0FFF}, {21, 0x4FFF}, {22, 0x7FFF}, {47, 0xDFFF}, {52, 0xEFFF}, {55, 0xEFFF}, {56, 0xFFFF}, {64, 0xFFFF}};
    for (const Case& c : cases) EXPECT_EQ(Font::CoverageToTexel(c.coverage), c.texel) << int(c.coverage);
}

TEST_F(TexFontTest, GlyphLandsInItsCellOnTheBaseline) {
    Glyph(u"a");
    Font::GlyphRef b = Glyph(u"B");
    EXPECT_EQ(b.code, 0x10001);  // page 0, cell 1
    EXPECT_EQ(b.width, 6);
    // Cell 1 starts at texel (32, 0); the headless box stands on the baseline
    // (ascent 10), from the pen, 5 x 10 pixels.
    const GlyphPageTexture& texture = font.Page(0)->texture;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // Repeats the pattern the headless face draws; for 'B' (66) the pixel at (0, 0) has
            // coverage 66 % 65 = 1.
            uint8_t coverage = static_cast<uint8_t>((x * 7 + y * 13 + 'B') % 65);
            ASSERT_EQ(texture.Texel(32 + x, y), Font::CoverageToTexel(coverage)) << x << "," << y;
        }
    }
    // Outside the box the cell holds 0, which differs from a drawn pixel without coverage, 0x0FFF.
    EXPECT_EQ(texture.Texel(32 + 5, 0), 0);
    EXPECT_EQ(texture.Texel(32, 10), 0);
    // The same key finds the same cell; a different length is another key.
    EXPECT_EQ(Glyph(u"B").code, 0x10001);
    EXPECT_EQ(Glyph(u"BB").code, 0x10002);
}

TEST_F(TexFontTest, DynamicPagesForgetAfterThirtyFramesPermanentPagesNever) {
    // The characters run from 0x4E00 to 0x5200, so the last one filled is the one looked up next.
    // The 1024 before it take up the permanent pages.
    Fill(1025);  // the 1025th character opens page 4, the first ageing page
    Font::GlyphRef late = Glyph(u"\u5200");
    EXPECT_EQ(late.code >> 16, 5);
    for (int frame = 0; frame < 29; ++frame) font.AgeGlyphs();
    EXPECT_TRUE(font.Page(4)->texture.Exists());
    font.AgeGlyphs();
    EXPECT_FALSE(font.Page(4)->texture.Exists());
    EXPECT_EQ(Glyph(u"\u4E00").code, 0x10000);  // still in page 0
    // A character used every frame stays put.
    Font::GlyphRef again = Glyph(u"\u5200");
    // The lookup in each round keeps the page young, so 40 frames pass without the 30-frame limit
    // being reached.
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ(Glyph(u"\u5200").code, again.code);
        font.AgeGlyphs();
    }
    // The page freed by ageing is given a texture again and reused first.
    EXPECT_EQ(again.code >> 16, 5);
}

TEST_F(TexFontTest, FullCacheDrawsTheFallbackGlyph) {
    // No frame passes here, so the cells are still taken when 0x9000, which lies outside the
    // filled range, asks for one. FindGlyph then answers 0, while GlyphOrFallback still gives
    // something to draw.
    Fill(Font::kPageCount * Font::kCellsPerPage);
    Font::GlyphRef ref;
    std::u16string extra = u"\u9000";
    EXPECT_EQ(font.FindGlyph(extra.c_str(), 1, &ref), 0);
    Font::GlyphRef fallback = font.GlyphOrFallback(extra.c_str(), 1);
    EXPECT_EQ(fallback.code, Font::kFallbackCode);
    EXPECT_EQ(fallback.width, font.XWidth());
    EXPECT_EQ(fallback.texture, &font.Page(0)->texture);
}

TEST_F(TexFontTest, DeviceResetKeepsGlyphCodesAndPixels) {
    // More characters than the 256 cells of one page, so the reset covers a second page too.
    // 0x4E05 is the sixth character and sits in cell 5, whose texels start at x 160.
    Fill(300);
    Font::GlyphRef before = Glyph(u"\u4E05");
    uint16_t texel = font.Page(0)->texture.Texel(32 * 5 + 2, 3);
    font.InvalidateDeviceObjects();
    EXPECT_FALSE(font.Page(0)->texture.Exists());
    ASSERT_TRUE(font.RestoreDeviceObjects());
    EXPECT_EQ(Glyph(u"\u4E05").code, before.code);
    EXPECT_EQ(font.Page(0)->texture.Texel(32 * 5 + 2, 3), texel);
    EXPECT_NE(texel, 0);
}

// Uses the plain fixture and its own font, because a font that has been created refuses a second
// CreateFont with 0.
TEST_F(HeadlessFontTest, MissingFaceFallsBackAndNoPermanentPagesFlag) {
    Font font;
    ASSERT_EQ(font.CreateFont(platform::font::FontDesc{u"Not Installed", -10}, Font::kNoPermanentPages), 1);
    EXPECT_TRUE(font.HasFace(u"Headless Gothic"));
    EXPECT_EQ(font.Page(0)->ageing, 1);
    EXPECT_EQ(font.CreateFont(platform::font::FontDesc{u"Headless Sans", -10}, 0), 0);  // already created
}

// Lengths count UTF-16 units. Under 874 a Thai consonant takes its vowel sign and tone mark along,
// 3 units in all; under 932 the surrogate pair is one step of 2.
TEST_F(HeadlessFontTest, CharacterStepsKeepClustersAndSurrogatePairsWhole) {
    struct Case {
        uint32_t codePage;
        std::u16string text;
        int32_t length;
    } cases[] = {
        {932, u"\U00020B9Fa", 2},
        {932, u"\u0E2A\u0E27", 1},
        {874, u"\u0E2A\u0E31\u0E48x", 3},
        {874, u"ab", 1},
    };
    // The client code page is shared state, so it is put back for the tests that follow.
    uint32_t saved = GetClientCodePage();
    for (const Case& c : cases) {
        SetClientCodePage(c.codePage);
        int32_t length = 0;
        Font::NextChar(c.text.c_str(), &length);
        EXPECT_EQ(length, c.length) << c.codePage;
    }
    SetClientCodePage(saved);
}

}  // namespace

#include "engine3d/tests/engine_fixture.h"

namespace {

// With a device, each glyph page has a device texture that receives the
// page's texels when the glyphs drawn since the last upload are sent.
class TexFontDeviceTest : public engine_test::EngineTest {
protected:
    // Repeats the members of HeadlessFontTest, since the base here is EngineTest. fonts_ has to
    // come first: scopedFonts_ refers to it and must be destroyed before it.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
};

TEST_F(TexFontDeviceTest, UploadCopiesTheGlyphCellsIntoThePageTexture) {
    CdxTexFont font;
    ASSERT_EQ(font.CreateFont(platform::font::FontDesc{u"Headless Sans", -12}, 0), 1);
    CdxTexFont::GlyphRef ref = font.GlyphOrFallback(u"B", 1);
    const GlyphPageTexture& page = font.Page(0)->texture;
    ASSERT_EQ(ref.texture, &page);
    std::shared_ptr<platform::gfx::Texture> texture = page.Device().GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(page.IsDirty());
    // Until this call the glyph is just in the page's own texels, which is what the dirty mark
    // records.
    font.UploadPages();
    EXPECT_FALSE(page.IsDirty());
    platform::gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), platform::gfx::D3D_OK);
    // The pitch counts bytes, so row 3 is reached before the cast to 16-bit texels.
    const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.bits) + 3 * locked.pitch);
    EXPECT_EQ(row[2], page.Texel(2, 3));
    // Rules out a match between two blank texels.
    EXPECT_NE(row[2], 0);
    texture->UnlockRect(0);
}

}  // namespace

#include "engine3d/draw_list.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

// A character drawn for the first time is in the device texture for the
// draw that shows it, not a frame later ("uickened" for "Quickened").
TEST_F(TexFontDeviceTest, ANewGlyphIsOnTheDeviceForItsFirstDraw) {
    CdxTexFont font;
    ASSERT_EQ(font.CreateFont(platform::font::FontDesc{u"Headless Sans", -12}, 0), 1);
    vanta::GetUiCommandList().Begin();
    EXPECT_EQ(font.DrawText(4, 4, 1.0f, 0xFFFFFFFF, u"Q", 0), 0);
    vanta::GetUiCommandList().End();
    const GlyphPageTexture& page = font.Page(0)->texture;
    // The test never calls UploadPages: by the end of the recording the glyph has already been
    // sent.
    EXPECT_FALSE(page.IsDirty());
    std::shared_ptr<platform::gfx::Texture> texture = page.Device().GetTexture();
    ASSERT_NE(texture, nullptr);
    platform::gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), platform::gfx::D3D_OK);
    int32_t inked = 0;
    for (int32_t y = 0; y < CdxTexFont::kCellSize; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch);
        for (int32_t x = 0; x < CdxTexFont::kCellSize; ++x) {
            ASSERT_EQ(row[x], page.Texel(x, y)) << x << "," << y;
            // Counts texels whose level bits are not zero, so that two equal but empty cells
            // cannot pass.
            inked += page.Texel(x, y) >> 12 != 0 ? 1 : 0;
        }
    }
    texture->UnlockRect(0);
    EXPECT_GT(inked, 0) << "the cell holds the glyph";
}

TEST_F(TexFontDeviceTest, TextRecordedInsideTheInterfacePassReachesTheEngineList) {
    CdxTexFont font;
    ASSERT_EQ(font.CreateFont(platform::font::FontDesc{u"Headless Sans", -12}, 0), 1);
    dxDrawList2D& engine = GetDrawList2D();
    ASSERT_TRUE(engine.Create(1 << 16, 256));
    ASSERT_TRUE(engine.Begin());
    // Taken after Begin, so that the growth measured below comes from the interface pass.
    const size_t before = engine.Commands().size();
    vanta::GetUiCommandList().Begin();
    EXPECT_EQ(font.DrawText(4, 4, 1.0f, 0xFFFFFFFF, u"ab", 0), 0);
    vanta::GetUiCommandList().End();
    EXPECT_GT(engine.Commands().size(), before);
    EXPECT_EQ(engine.CurrentTexture(), font.Page(0)->texture.Device().GetTexture());
    engine.End();
    engine.Release();
}

}  // namespace
