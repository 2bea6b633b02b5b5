#include <gtest/gtest.h>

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
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, vanta::DrawCommand2D::Kind::Quads);  // the box: no texture set yet
    EXPECT_EQ(commands[1].kind, vanta::DrawCommand2D::Kind::Texture);
    EXPECT_EQ(commands[1].texture.glyphs, &font.Page(0)->texture);
}

}  // namespace
