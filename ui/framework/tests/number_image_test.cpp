/*
 * Checks the number drawing by what it emits: a fake sprite provider is loaded before each fixture
 * test, a draw call runs between Begin and End of the UI command list, and the recorded quads are
 * flattened into glyphs that compare by sprite, position, colour and factor. Because the fake puts
 * the sprite id in the source column, srcX tells which sprite was picked. A separate test at the
 * end reads the text colour table and needs none of that set-up.
 */
#include "ui/framework/number_image.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

// Every sprite is a 5 x 10 picture whose source column is its sprite id, so a
// drawn quad names the glyph it shows. (Sprites 841-847 are at once digits of
// the sets and the separators, as in the real table.)
CTextureFile g_numberPage;

bool FakeSprite(int32_t spriteId, vanta::ImageRecord* out) {
    if (spriteId == 627) return false;  // a sprite the table lacks
    *out = vanta::ImageRecord{&g_numberPage, platform::Rect{spriteId, 0, spriteId + 5, 10}, 5, 10};
    return true;
}

// Equality covers all five members, and vectors of glyphs compare in drawing order. Numbers are
// drawn from the last digit to the first, so the expected lists run right to left.
struct Glyph {
    int32_t sprite, x, y;
    uint32_t colour;
    float factor;
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

std::ostream& operator<<(std::ostream& os, const Glyph& g) {
    return os << "{" << g.sprite << " at " << g.x << "," << g.y << std::hex << " " << g.colour << std::dec << "}";
}

class NumberImageTest : public ::testing::Test {
protected:
    // The loaded records are static state of UINumberImage, so each test loads them anew and the
    // destructor clears them. A test that calls Clear itself makes it run twice, the second time
    // with nothing loaded.
    NumberImageTest() { UINumberImage::Load(FakeSprite); }
    ~NumberImageTest() override { UINumberImage::Clear(); }

    template <typename F>
    std::vector<Glyph> Drawn(F draw) {
        vanta::GetUiCommandList().Begin();
        draw();
        vanta::GetUiCommandList().End();
        std::vector<Glyph> glyphs;
        // Quads are gathered across all commands in recorded order, so the tests don't depend on
        // how the list groups quads into commands.
        for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                glyphs.push_back(Glyph{static_cast<int32_t>(q.srcX), static_cast<int32_t>(q.x),
                                       static_cast<int32_t>(q.y), q.colour, q.factor});
            }
        }
        return glyphs;
    }
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t Plain(int d) { return 846 + d; }
// A set spans 14 sprites, so glyph 7 of set 1 is 769 + 14 + 7 = 790.
constexpr int32_t Set(int s, int g) { return 769 + 14 * s + g; }

TEST_F(NumberImageTest, DigitsAreRightAlignedInTheirField) {
    struct Case {
        int32_t value, width;
        uint32_t flags;
        std::vector<Glyph> expected;
    };
    // Digits advance by 8 and the last one sits at x + 8 * digits: 100 + 24 = 124 for three. A
    // narrow field keeps the low digits, so 12345 in 3 draws 345, and a negative value is drawn as
    // a single 0. Left alignment puts the 7 at 108, where the first digit of a full field would
    // be.
    const Case cases[] = {
        {123, 0, 0, {{Plain(3), 124, 50, kWhite, 1}, {Plain(2), 116, 50, kWhite, 1}, {Plain(1), 108, 50, kWhite, 1}}},
        {7, 3, 0, {{Plain(7), 124, 50, kWhite, 1}}},
        {7, 3, UINumberImage::kLeftAligned, {{Plain(7), 108, 50, kWhite, 1}}},
        {12345, 3, 0, {{Plain(5), 124, 50, kWhite, 1}, {Plain(4), 116, 50, kWhite, 1}, {Plain(3), 108, 50, kWhite, 1}}},
        {-42, 0, 0, {{Plain(0), 108, 50, kWhite, 1}}},
        {0, 0, 0, {{Plain(0), 108, 50, kWhite, 1}}},
    };
    for (const Case& c : cases) {
        int32_t used = 0;
        EXPECT_EQ(Drawn([&] { used = UINumberImage::DrawNumber(100, 50, c.value, c.width, c.flags); }), c.expected)
            << c.value << " in " << c.width;
        // The return value is the field width when one is given, even if fewer digits were drawn;
        // with width 0 it is the digit count.
        EXPECT_EQ(used, c.width ? c.width : static_cast<int32_t>(c.expected.size()));
    }
}

TEST_F(NumberImageTest, SeparatorsSitBetweenGroupsAndShiftTheNumber) {
    // Seven digits, advance 6, separator width 5 (the fake sprites' width): the
    // number moves right by 2 x 5.
    const std::vector<Glyph> glyphs =
        Drawn([] { EXPECT_EQ(UINumberImage::DrawNumberEx(0, 0, 1234567, 0, 1, 0, true), 7); });
    // The last digit is at 6 * 7 + 10 = 52. After three digits, at 40, the separator goes 5 to the
    // left (35) and the next digit a further 6 (29), which brings the first digit back to x = 6.
    const int32_t sep = 841 + 1;
    const std::vector<Glyph> expected = {
        {Set(1, 7), 52, 0, kWhite, 1}, {Set(1, 6), 46, 0, kWhite, 1}, {Set(1, 5), 40, 0, kWhite, 1},
        {sep, 35, 0, kWhite, 1},       {Set(1, 4), 29, 0, kWhite, 1}, {Set(1, 3), 23, 0, kWhite, 1},
        {Set(1, 2), 17, 0, kWhite, 1}, {sep, 12, 0, kWhite, 1},       {Set(1, 1), 6, 0, kWhite, 1},
    };
    EXPECT_EQ(glyphs, expected);
    // Exactly three digits need no separator.
    EXPECT_EQ(Drawn([] { UINumberImage::DrawNumberEx(0, 0, 999, 0, 0, 0, true); }).size(), 3u);
}

TEST_F(NumberImageTest, StylesPickGlyphSetAndColour) {
    struct Case {
        int32_t style;
        int32_t sprite;
        uint32_t colour;
    };
    // Styles 3, 5 and 6 reuse the glyphs of set 0 and differ from style 0 by tint alone, while 2
    // and 4 have glyph sets of their own in white.
    const Case cases[] = {{0, Set(0, 8), kWhite},      {2, Set(2, 8), kWhite},      {3, Set(0, 8), 0xFFC0C0C0},
                          {4, Set(4, 8), kWhite},      {5, Set(0, 8), 0xFF00FF00}, {6, Set(0, 8), 0xFFFF00FF}};
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn([&] { UINumberImage::DrawNumberEx(0, 0, 8, 0, c.style, 0, false); }),
                  (std::vector<Glyph>{{c.sprite, 6, 0, c.colour, 1}}))
            << c.style;
    }
    // Style 7 draws nothing in either the normal or the small digits, yet DrawNumberEx still
    // returns 7 here.
    EXPECT_EQ(Drawn([] { EXPECT_EQ(UINumberImage::DrawNumberEx(0, 0, 8, 0, 7, 0, false), 7); }).size(), 0u);
    EXPECT_EQ(Drawn([] { UINumberImage::DrawSmallNumber(0, 0, 8, 0, 5, 0); }),
              (std::vector<Glyph>{{2661 + 8, 6, 0, 0xFF00FF00, 1}}));
    EXPECT_TRUE(Drawn([] { UINumberImage::DrawSmallNumber(0, 0, 8, 0, 7, 0); }).empty());
}

TEST_F(NumberImageTest, GlyphsAndMissingSprites) {
    // Glyph numbers don't all map straight into the requested set: with style 3, glyph 0 gives 839
    // and glyph 2 gives 856, while glyph 12 gives 769 + 42 + 12 = 823. Single glyphs carry the
    // factor 0.9, where numbers carry 1.
    EXPECT_EQ(Drawn([] {
                  UINumberImage::DrawGlyph(1, 2, 0, 3);
                  UINumberImage::DrawGlyph(1, 2, 2, 3);
                  UINumberImage::DrawGlyph(1, 2, 12, 3);
                  UINumberImage::DrawGlyph(1, 2, 14, 3);  // past the set: nothing
                  UINumberImage::DrawSmallGlyph(1, 2, 1);
                  UINumberImage::DrawSmallGlyph(1, 2, 9);
              }),
              (std::vector<Glyph>{{839, 1, 2, kWhite, 0.9f},
                                  {856, 1, 2, kWhite, 0.9f},
                                  {Set(3, 12), 1, 2, kWhite, 0.9f},
                                  {2673, 1, 2, kWhite, 0.9f},
                                  {2671, 1, 2, kWhite, 0.9f}}));
    EXPECT_EQ(UINumberImage::Record(111).texture, nullptr);  // sprite 627 is missing
    EXPECT_EQ(UINumberImage::Record(131).source.left, 2673);
    UINumberImage::Clear();
    EXPECT_TRUE(Drawn([] { UINumberImage::DrawNumber(0, 0, 5, 0, 0); }).empty());
}

TEST(TextColorTableTest, IndexesSelectTheirRecord) {
    for (int32_t i = 0; i < kTextColorCount; ++i) ASSERT_EQ(TextColorTable[static_cast<size_t>(i)].index, i);
    // The last record has index -1 and lies outside the counted range that the loop walks, where
    // each record's index must equal its position.
    EXPECT_EQ(TextColorTable.back().index, -1);
    EXPECT_EQ(GetTextColor(20), 0xFF505050u);   // dimmed list text
    EXPECT_EQ(GetTextColor(96), 0xFFFFFFFFu);   // amounts below 1,000
    EXPECT_EQ(GetTextColor(105), 0xFFFF9999u);  // amounts from 100,000,000,000
    EXPECT_EQ(GetTextColor(107), 0xFFFF99FFu);
    EXPECT_EQ(GetTextColor(108), 0xFFFFFFFFu);
    EXPECT_EQ(GetTextColor(-1), 0xFFFFFFFFu);
}

}  // namespace
