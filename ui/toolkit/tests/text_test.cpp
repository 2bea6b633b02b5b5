#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace {

using platform::Rect;
using platform::Size;

// Headless face at 12 pixels: ASCII advances 6, other characters 12; line height 12.
class TextTest : public HeadlessFontTest {
protected:
    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        ASSERT_EQ(font.CreateFont(platform::font::FontDesc{u"Headless Sans", -12}, 0), 1);
    }
    void TearDown() override { vanta::GetUIState() = vanta::UIState{}; }
    // The quads recorded by one drawing call, in order.
    std::vector<vanta::DrawQuad2D> Record(const std::function<int32_t()>& draw, int32_t* result = nullptr) {
        vanta::GetUiCommandList().Begin();
        int32_t answer = draw();
        vanta::GetUiCommandList().End();
        if (result) *result = answer;
        std::vector<vanta::DrawQuad2D> quads;
        for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) quads.insert(quads.end(), c.quads.begin(), c.quads.end());
        return quads;
    }
    CdxTexFont font;
};

TEST_F(TextTest, MeasuringTable) {
    struct Case {
        const char16_t* text;
        int32_t width;
        Size extent;   // GetWrappedExtent (width -1: GetTextExtent)
        Size wrapped;  // GetWrappedSize
    } cases[] = {
        {u"", -1, {0, 12}, {0, 12}},
        {u"a\nbc", -1, {12, 24}, {12, 24}},
        {u"abcdef", 20, {18, 24}, {18, 24}},      // d starts the second line; GetWrappedSize drops it
        {u"ab\u3042c", 20, {18, 24}, {12, 24}},   // the wide character starts a line, or is dropped
    };
    for (const Case& c : cases) {
        Size extent = c.width < 0 ? font.GetTextExtent(c.text) : font.GetWrappedExtent(c.text, c.width);
        EXPECT_EQ(extent, c.extent) << std::u16string(c.text).size();
        EXPECT_EQ(font.GetWrappedSize(c.text, c.width), c.wrapped) << std::u16string(c.text).size();
    }
}

TEST_F(TextTest, HitTestingFittingAndPrefixes) {
    int32_t index = 2;
    EXPECT_EQ(font.HitTestText(u"abc", &index, -1), 12);
    EXPECT_EQ(index, 2);
    index = 0;
    EXPECT_EQ(font.HitTestText(u"abc", &index, -1), 0);
    index = -1;
    EXPECT_EQ(font.HitTestText(u"abc", &index, 13), 12);  // the third glyph would pass the limit
    EXPECT_EQ(index, 2);
    index = 1;
    EXPECT_EQ(font.HitTestText(u"\U00020B9Fz", &index, -1), 0);  // inside a surrogate pair: its start
    EXPECT_EQ(index, 0);

    char16_t buffer[8] = {u'#', 0};
    EXPECT_EQ(font.CopyTextPrefix(buffer, 8, 100, u""), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(font.CopyTextPrefix(buffer, 3, 100, u"abcdef"), 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");

    EXPECT_EQ(font.FitText(u"abcdef", 20, 12, nullptr), 3);
    Rect box;
    EXPECT_EQ(font.FitText(u"ab\ncd", 100, 100, &box), 5);
    EXPECT_EQ(box, (Rect{0, 0, 12, 24}));
    EXPECT_EQ(font.CopyFittingText(buffer, 8, 20, 12, u"abcdef"), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(font.CountFittingChars(u"abcdef", 15), 2);
    EXPECT_EQ(font.CountFittingChars(u"abc", -1), 0);
}

TEST_F(TextTest, RectangleDrawingWrapsAndStopsAtTheBottom) {
    Rect rect{0, 0, 20, 24};
    std::vector<vanta::DrawQuad2D> quads = Record([&] { return font.DrawTextRect(&rect, 1.0f, 0xFFFFFFFF, u"abcdefgh", 0); });
    ASSERT_EQ(quads.size(), 6u);
    const float expected[][2] = {{0, 0}, {6, 0}, {12, 0}, {0, 12}, {6, 12}, {12, 12}};
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].x, expected[i][0]) << i;
        EXPECT_EQ(quads[i].y, expected[i][1]) << i;
        EXPECT_EQ(quads[i].width, 6);
        EXPECT_EQ(quads[i].height, 12);
    }
    // Source texels: cells in order on page 0.
    EXPECT_EQ(quads[1].srcX, 32);
    EXPECT_EQ(quads[1].srcY, 0);
    int32_t result = 0;
    Rect outside{0, 0, 0, 10};
    EXPECT_TRUE(Record([&] { return font.DrawTextRect(&outside, 1.0f, 0xFFFFFFFF, u"a", 0); }, &result).empty());
    EXPECT_EQ(result, CdxTexFont::kFail);
}

TEST_F(TextTest, CentringShadowAndHighlight) {
    Rect rect{0, 0, 100, 40};
    std::vector<vanta::DrawQuad2D> centred =
        Record([&] { return font.DrawTextRect(&rect, 1.0f, 0xFFFFFFFF, u"ab", vanta::kTextCentred); });
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_EQ(centred[0].x, 44);
    EXPECT_EQ(centred[0].y, 14);

    std::vector<vanta::DrawQuad2D> shadowed =
        Record([&] { return font.DrawText(5, 5, 1.0f, 0x80FF0000, u"a", vanta::kTextHalfShadow); });
    ASSERT_EQ(shadowed.size(), 2u);
    EXPECT_EQ(shadowed[0].x, 6);
    EXPECT_EQ(shadowed[0].colour, 0x40000000u);
    EXPECT_EQ(shadowed[1].colour, 0x80FF0000u);
    vanta::AddNoShadowColor(0x80FF0000);
    EXPECT_EQ(Record([&] { return font.DrawText(5, 5, 1.0f, 0x80FF0000, u"a", vanta::kTextHalfShadow); }).size(), 1u);

    const int32_t attributes[] = {0, vanta::kTextHighlight};
    std::vector<vanta::DrawQuad2D> highlighted =
        Record([&] { return font.DrawTextAttr(0, 0, 1.0f, 0xFFFFFFFF, u"a", attributes, vanta::kTextShadow); });
    ASSERT_EQ(highlighted.size(), 2u);  // the box and the glyph, no shadow
    EXPECT_EQ(highlighted[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(highlighted[1].colour, 0xFF000000u);
    const auto& commands = vanta::GetUiCommandList().Recorded();
    ASSERT_GE(commands.size(), 3u);
    // The box says it has no texture: the engine's list may still hold one.
    EXPECT_EQ(commands[0].kind, vanta::DrawCommand2D::Kind::Texture);
    EXPECT_EQ(commands[0].texture, vanta::UiTexture{});
    EXPECT_EQ(commands[1].kind, vanta::DrawCommand2D::Kind::Quads);
    EXPECT_EQ(commands[2].kind, vanta::DrawCommand2D::Kind::Texture);
    EXPECT_EQ(commands[2].texture.glyphs, &font.Page(0)->texture);
}

TEST_F(TextTest, RunsKeepTheirColoursAndWrapInARectangleAtAnyPoint) {
    const CdxTexFont::TextRun red{0xFFFF0000, 0, u"ab\nc"};
    const CdxTexFont::TextRun blue{0xFF0000FF, vanta::kTextUnderline, u"de"};
    const CdxTexFont::TextRun* runs[] = {&red, &blue};
    vanta::GetUIState().colourSubstitution = 1;
    vanta::GetUIState().substitutionColours = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00};  // runs never substitute
    std::vector<vanta::DrawQuad2D> quads = Record([&] { return font.DrawTextRuns(10, 20, runs, 0); });
    ASSERT_EQ(quads.size(), 7u);  // a, b, c; d and e each with an underline
    EXPECT_EQ(quads[0].colour, 0xFFFF0000u);
    EXPECT_EQ(quads[0].factor, 0.0f);
    EXPECT_EQ(quads[2].x, 10);  // the newline goes back to the call's x
    EXPECT_EQ(quads[2].y, 32);
    EXPECT_EQ(quads[3].x, 16);  // the next run goes on after c
    EXPECT_EQ(quads[3].colour, 0xFF0000FFu);
    EXPECT_EQ(quads[4].height, 1);  // the run's own underline flag

    // Width 14 holds two glyphs of 6: the third starts a new line, even inside a run.
    const CdxTexFont::TextRun text{0xFFFFFFFF, 0, u"abc"};
    const CdxTexFont::TextRun more{0xFF808080, 0, u"d\ne"};
    const CdxTexFont::TextRun* two[] = {&text, &more};
    Rect rect{100, 50, 114, 60};
    quads = Record([&] { return font.DrawTextRunsRect(&rect, two, 0); });
    ASSERT_EQ(quads.size(), 5u);
    const float expected[][2] = {{100, 50}, {106, 50}, {100, 62}, {106, 62}, {100, 74}};  // no clipping
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].x, expected[i][0]) << i;
        EXPECT_EQ(quads[i].y, expected[i][1]) << i;
    }
    int32_t result = 0;
    Record([&] { return font.DrawTextRunsRect(nullptr, two, 0); }, &result);
    EXPECT_EQ(result, CdxTexFont::kFail);
}

TEST_F(TextTest, RectangleAttributesAndEdgedText) {
    Rect rect{0, 0, 100, 40};
    // The word after each character decides: "b" is underlined.
    const int32_t attributes[] = {0, 0, vanta::kTextUnderline};
    vanta::GetUIState().colourSubstitution = 1;
    vanta::GetUIState().substitutionColours = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF00};
    std::vector<vanta::DrawQuad2D> quads =
        Record([&] { return font.DrawTextRectAttr(&rect, 1.0f, 0xFFFFFFFF, u"ab", attributes, 0); });
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);  // no substitution
    EXPECT_EQ(quads[2].y, 11);
    EXPECT_EQ(quads[2].height, 1);

    quads = Record([&] { return font.DrawTextRectEdged(&rect, 1.0f, 0xFFFFFFFF, u"a", vanta::kTextShadow); });
    ASSERT_EQ(quads.size(), 9u);  // eight outline quads around the glyph, no shadow
    int32_t around = 0;
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(quads[i].colour, 0xFF000000u);
        around += std::abs(static_cast<int32_t>(quads[i].x)) + std::abs(static_cast<int32_t>(quads[i].y));
    }
    EXPECT_EQ(around, 12);  // every neighbour once: four edges (1) and four corners (2)
    EXPECT_EQ(quads[8].x, 0);
    EXPECT_EQ(quads[8].colour, 0xFF00FF00u);  // substituted like DrawTextRect
}

// The quad storage of a recording's runs is used again by the next one,
// which holds only its own quads.
TEST_F(TextTest, EachRecordingHoldsOnlyItsOwnQuads) {
    const auto draw = [this](const char16_t* text) {
        return [this, text] { return font.DrawText(4, 8, 0, 0xFFFFFFFFu, text, 0); };
    };
    const std::vector<vanta::DrawQuad2D> first = Record(draw(u"ab"));
    ASSERT_FALSE(first.empty());
    EXPECT_GT(Record(draw(u"a much longer line")).size(), first.size());
    const std::vector<vanta::DrawQuad2D> again = Record(draw(u"ab"));
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].x, first[i].x);
        EXPECT_EQ(again[i].y, first[i].y);
        EXPECT_EQ(again[i].srcX, first[i].srcX);
        EXPECT_EQ(again[i].width, first[i].width);
    }
}

}  // namespace
