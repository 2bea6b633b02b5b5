#include <gtest/gtest.h>

#include "platform/font/font.h"

namespace platform::font {
namespace {

// Counts the visible pixels of every character of the text; a character the
// fonts cannot draw adds none.
int CoveredPixels(Face& face, std::u16string_view text, int* blankCharacters) {
    int pixels = 0;
    *blankCharacters = 0;
    for (char32_t c : DecodeUtf16(text)) {
        GlyphImage image;
        int before = pixels;
        if (face.Rasterize(c, false, image)) {
            for (uint8_t value : image.coverage) pixels += value > 0 ? 1 : 0;
        }
        if (pixels == before) ++*blankCharacters;
    }
    return pixels;
}

TEST(FreeTypeFontTest, DrawsJapaneseAndThaiFromInstalledFonts) {
    std::unique_ptr<FontSystem> system = CreateFreeTypeFontSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->HasFamily(u"IPAGothic", kShiftJisCharset));
    EXPECT_FALSE(system->HasFamily(u"No Such Family", kDefaultCharset));

    // A face that is not installed still opens the system's default face.
    std::unique_ptr<Face> face = system->CreateFace(FontDesc{u"No Such Family", 16});
    ASSERT_NE(face, nullptr);
    TextMetrics metrics = face->Metrics();
    EXPECT_GT(metrics.ascent, 8);
    EXPECT_LE(metrics.ascent, 24);

    int blank = 0;
    // Kana, kanji, Latin: every character has pixels, through fallback faces where needed.
    EXPECT_GT(CoveredPixels(*face, u"タロウ村Abc", &blank), 100);
    EXPECT_EQ(blank, 0);
    // Thai consonants and a vowel mark.
    EXPECT_GT(CoveredPixels(*face, u"สวัสดี", &blank), 40);
    EXPECT_EQ(blank, 0);
    EXPECT_GT(face->Advance(U'ス'), face->Advance(U'i'));
    EXPECT_EQ(face->Advance(0x0E31), 0);  // a Thai vowel mark does not advance

    GlyphImage mono;
    ASSERT_TRUE(face->Rasterize(U'A', true, mono));
    for (uint8_t value : mono.coverage) EXPECT_TRUE(value == 0 || value == kFullCoverage);
}

TEST(HeadlessFontTest, FaceChoiceAndPredictableGlyphs) {
    std::unique_ptr<FontSystem> system = CreateHeadlessFontSystem();
    EXPECT_EQ(system->CreateFace(FontDesc{u"Headless Gothic", 12})->FamilyName(), u"Headless Gothic");
    std::unique_ptr<Face> face = system->CreateFace(FontDesc{u"Missing", -10});
    EXPECT_EQ(face->FamilyName(), u"Headless Sans");
    EXPECT_EQ(face->Metrics().ascent, 8);
    EXPECT_EQ(MeasureText(*face, u"ab\U00020B9F"), 5 + 5 + 10);  // a surrogate pair is one character

    GlyphImage image;
    EXPECT_FALSE(face->Rasterize(U' ', false, image));
    ASSERT_TRUE(face->Rasterize(U'A', false, image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 8);
    EXPECT_EQ(image.coverage[1 * 4 + 2], (2 * 7 + 1 * 13 + 'A') % 65);
}

}  // namespace
}  // namespace platform::font
