/*
 * Checks the candidate window's paging and the inline drawing of composition clauses. Both tests
 * send the toolkit's messages directly to a control, then compare its state and the quads recorded
 * between Begin and End of the UI command list. Positions follow from fixed font metrics, 7 pixels
 * per character and 14 per row, so a change of the headless font changes the expected numbers.
 */
#include <gtest/gtest.h>

#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/cand_list.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

// Holds a window on the test desktop and 20 candidates, ca to ct. The window is destroyed before
// the base class tears down the desktop that is its parent.
class CandListTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        ASSERT_EQ(window.Create(u"", kStyleWindow, Rect{80, 200, 240, 440}, &desktop, 11), 1);
        for (int i = 0; i < 20; ++i) candidates.candidates.push_back(u"c" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    }
    void TearDown() override {
        window.Destroy();
        DesktopTest::TearDown();
    }
    CCandList window;
    CandidateList candidates;
};

TEST_F(CandListTest, PagesOfNineWithNumberLabelsAndACounter) {
    candidates.selection = 11;
    EXPECT_EQ(window.OnMessage(kCandidatesOpen, reinterpret_cast<uint64_t>(&candidates), 0, nullptr), 1);
    EXPECT_TRUE(window.IsVisible());
    // Candidate 11 falls on the second page of nine, which starts at 9; the counter is one-based
    // and so shows 12.
    EXPECT_EQ(window.PageStart(), 9);
    EXPECT_EQ(window.RowsShown(), 9);
    EXPECT_EQ(window.CounterText(), u"[12/20]");
    EXPECT_EQ(window.NumberLabel(0), u"1");
    EXPECT_EQ(window.contentWidth, 63);  // narrow candidates: the minimum width
    vanta::GetUiCommandList().Begin();
    window.Draw();
    vanta::GetUiCommandList().End();
    // The highlight sits on the third row of the page (candidate 11).
    bool highlighted = false;
    for (const DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const DrawQuad2D& q : c.quads) {
            // The last quad in this colour decides, and without one the flag stays false. Row 11 -
            // 9 = 2 lies two rows of 14 pixels below the first.
            if (q.colour == 0xE0659CE1) highlighted = q.y == static_cast<float>(window.origin.y + 10 + 2 * 14);
        }
    }
    EXPECT_TRUE(highlighted);
    candidates.selection = 19;
    window.OnMessage(kCandidatesChange, reinterpret_cast<uint64_t>(&candidates), 0, nullptr);
    EXPECT_EQ(window.PageStart(), 18);
    EXPECT_EQ(window.RowsShown(), 2);
    EXPECT_EQ(window.CounterText(), u"[20/20]");
    window.OnMessage(kCandidatesClose, 0, 0, nullptr);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.laidOut);
}

TEST_F(CandListTest, CompositionClausesDrawInlineInTheirColours) {
    CEdit edit;
    ASSERT_EQ(edit.Create(kStyleVisible | kEditNoWordCheck, kInputAny, Rect{10, 10, 60, 60}, &window, 5), 1);
    edit.DrawComposition();
    const char16_t clause[] = u"abcdefgh";  // 56 pixels in a 42-pixel text rectangle: wraps after six
    vanta::GetUiCommandList().Begin();
    edit.OnMessage(kEditCompositionClause, (8u << 16) | 1u, reinterpret_cast<int64_t>(clause), nullptr);
    vanta::GetUiCommandList().End();
    std::vector<DrawQuad2D> glyphs, boxes;
    for (const DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        // Quads not in the background colour all count as glyphs, so a stray quad breaks the count
        // of 8 below.
        for (const DrawQuad2D& q : c.quads) (q.colour == GetClauseBackColor(1) ? boxes : glyphs).push_back(q);
    }
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_EQ(boxes.size(), 2u);  // one background per run
    EXPECT_EQ(glyphs[6].y, glyphs[0].y + 14);
    EXPECT_EQ(glyphs[6].x, glyphs[0].x);
    EXPECT_EQ(glyphs[0].colour, GetClauseTextColor(1));
    // Two characters are left on the second row, and 2 * 7 gives 14.
    EXPECT_EQ(edit.compositionX, 14);
    EXPECT_EQ(GetClauseBackMode(6), 1);
    edit.Destroy();
}

}  // namespace
}  // namespace vanta
