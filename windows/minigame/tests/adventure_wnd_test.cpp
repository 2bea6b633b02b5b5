// Adventure mode: the talk pages (seven lines of 63 code units, at most 65
// pages, the "$R", "$P" and colour markup) and the window that reveals them
// character by character, turns the pages and hides after the last one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/desktop_view.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/adventure_wnd.h"

namespace {

// Only the mode and the text vary between tests. Mode 0 begins a talk, 1 adds to it and -1 shows
// what has gathered. The fixed speaker name is the one the window test reads back.
AdventureTalk AdventureLine(int32_t mode, std::u16string text) {
    return AdventureTalkOf(mode, 7, -1, 0x8000, 0, u"Aldis", std::move(text));
}

// Starts from an empty line, so the text under test is laid out from the first line of page 0. The
// breaks the tests expect come from the 63-unit limit and the markup alone.
AdventurePages AdventureLaidOut(const std::u16string& text) {
    AdventurePages pages;
    pages.Start(AdventureLine(0, u""));
    pages.Append(AdventureLine(0, text), 1 << 30, nullptr);
    return pages;
}

TEST(AdventurePages, LinesHoldSixtyThreeUnits) {
    const AdventurePages exact = AdventureLaidOut(std::u16string(63, u'a'));
    EXPECT_EQ(exact.Page(0).lines[0].size(), 63u);
    EXPECT_TRUE(exact.Page(0).lines[1].empty());
    const AdventurePages over = AdventureLaidOut(std::u16string(64, u'a'));
    EXPECT_EQ(over.Page(0).lines[0].size(), 63u);
    EXPECT_EQ(over.Page(0).lines[1], u"a") << "the 64th starts the next line";
}

TEST(AdventurePages, MarkupEndsLinesAndPagesAndChangesColours) {
    const AdventurePages seven = AdventureLaidOut(u"1$R2$R3$R4$R5$R6$R7$R8");
    ASSERT_EQ(seven.PageCount(), 2) << "$R on the last line starts a page";
    EXPECT_EQ(seven.Page(0).lines[6], u"7");
    EXPECT_EQ(seven.Page(1).lines[0], u"8");

    const AdventurePages early = AdventureLaidOut(u"$Pnext");
    ASSERT_EQ(early.PageCount(), 2);
    EXPECT_EQ(early.Page(0).Units(), 0u) << "an empty page stays behind";
    EXPECT_EQ(early.Page(1).lines[0], u"next");

    // Colours are indexed by the units kept, not by the source text. "$CR" leaves none, so index 1
    // is the b and index 2 the "$" of the unknown code, which keeps the colour in force.
    const AdventurePages coloured = AdventureLaidOut(u"a$CRb$ZZc");
    EXPECT_EQ(coloured.Page(0).lines[0], u"ab$ZZc") << "no colour code: kept as text";
    const auto& colours = coloured.Page(0).colours[0];
    EXPECT_EQ(colours[0], kAdventureDefaultColour);
    EXPECT_NE(colours[1], kAdventureDefaultColour) << "$CR changed the colour";
    EXPECT_EQ(colours[2], colours[1]);
}

TEST(AdventurePages, TextPastTheLastPageIsDropped) {
    std::u16string text;
    // Each round fills one page and asks for another, three times more often than there are pages
    // to give.
    for (int32_t p = 0; p < kAdventurePagesMax + 3; ++p) text += u"x$P";
    const AdventurePages pages = AdventureLaidOut(text);
    EXPECT_EQ(pages.PageCount(), kAdventurePagesMax);
    EXPECT_TRUE(pages.Truncated());
}

TEST(AdventurePages, ButtonsFollowThePage) {
    AdventurePages one = AdventureLaidOut(u"only");
    AdventureButtons b = one.Buttons();
    EXPECT_FALSE(b.backShown);
    EXPECT_TRUE(b.lastPage);
    EXPECT_TRUE(b.focusNext);

    AdventurePages three = AdventureLaidOut(u"a$Pb$Pc");
    b = three.Buttons();
    EXPECT_FALSE(b.backShown) << "first of several";
    EXPECT_FALSE(b.lastPage);
    // Advance moves one page and returns whether there was one, so three pages allow two turns and
    // the third call returns false.
    ASSERT_TRUE(three.Advance());
    b = three.Buttons();
    EXPECT_TRUE(b.backShown);
    EXPECT_FALSE(b.lastPage);
    ASSERT_TRUE(three.Advance());
    EXPECT_TRUE(three.Buttons().lastPage);
    EXPECT_FALSE(three.Advance()) << "past the last page the talk is over";
}

class AdventureWndTest : public ::testing::Test {
protected:
    // The members below are already built here. ScreenshotMode is a global that opening the window
    // sets to 1, so each test starts it from 0.
    void SetUp() override {
        hand_.CheckReach(true);
        clock_.SetSeconds(100.0);
        ScreenshotMode = 0;
    }
    // Ends the mode even when a test stopped at a failed assertion; otherwise the single window
    // would stay created for the next test.
    void TearDown() override {
        SetAdventureMode(false);
        ScreenshotMode = 0;
    }

    // The order of these members matters: the scoped objects hold references to the font system
    // and the clock, so they must be built after them and destroyed before them.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    test_hand::Hand hand_;
};

TEST_F(AdventureWndTest, ATalkIsRevealedPagedAndHiddenAfterItsLastPage) {
    SetAdventureMode(true);
    OpenAdventureWnd();
    CAdventureWnd& w = CAdventureWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_TRUE(CAdventureWnd::IsActive());
    EXPECT_EQ(ScreenshotMode, 1) << "the other windows are hidden";
    vanta::Rect r{};
    w.GetRect(&r);
    EXPECT_EQ(r.left, (1024 - kAdventureWidth) / 2);
    // Centred across a 1024 by 768 desktop and flush with its lower edge: 768 - 286 puts the top
    // at 482.
    EXPECT_EQ(r.top, 768 - 286);

    w.Talk(AdventureLine(0, u"Welcome, traveller."));
    w.Talk(AdventureLine(1, u"$PThe road is long."));
    w.Talk(AdventureLine(-1, u""));
    EXPECT_TRUE(CAdventureWnd::IsShown());
    EXPECT_EQ(w.SpeakerName(), u"Aldis");
    ASSERT_EQ(w.Pages().PageCount(), 2);
    EXPECT_FALSE(w.BackButton().IsVisible());

    // 250 ms pass before a single Draw, and five characters are out: the count follows the clock,
    // not the number of frames.
    clock_.AdvanceMilliseconds(5 * kAdventureRevealMs);
    w.Draw();
    EXPECT_EQ(w.Revealed(), 5u) << "one character every 50 ms";
    EXPECT_FALSE(w.PageComplete());
    const test_hand::At text(w, platform::Point{400, 100});
    hand_.Click(text);  // the whole page at once
    w.Draw();
    EXPECT_TRUE(w.PageComplete());
    EXPECT_EQ(w.Pages().Current(), 0);
    hand_.Click(text);  // now the click turns the page
    EXPECT_EQ(w.Pages().Current(), 1);
    EXPECT_TRUE(w.BackButton().IsVisible());

    hand_.Click(w.BackButton());
    EXPECT_EQ(w.Pages().Current(), 0);
    EXPECT_FALSE(w.BackButton().IsVisible()) << "no way back from the first page";
    w.Draw();
    EXPECT_EQ(w.Revealed(), 0u) << "the page is revealed anew";

    // The clock has not moved, so nothing of page 0 is revealed, yet the first click already turns
    // to page 1 and the second ends the talk. Unlike a click on the text, Next does not complete
    // the page first.
    hand_.Click(w.NextButton());
    hand_.Click(w.NextButton());
    EXPECT_FALSE(CAdventureWnd::IsShown()) << "hidden after the last page";
    EXPECT_TRUE(w.IsCreated()) << "but kept until the mode ends";
    w.Talk(AdventureLine(-1, u""));
    EXPECT_TRUE(CAdventureWnd::IsShown()) << "a show without a new talk shows what is left";
    w.Draw();
    EXPECT_EQ(w.Revealed(), 0u) << "nothing is left of the finished talk";

    SetAdventureMode(false);
    EXPECT_FALSE(w.IsCreated());
    EXPECT_EQ(ScreenshotMode, 0) << "the windows come back";
}

TEST_F(AdventureWndTest, APressOnTheTalkCountsWhereverTheButtonIsLetGo) {
    SetAdventureMode(true);
    OpenAdventureWnd();
    CAdventureWnd& w = CAdventureWnd::Instance();
    w.Talk(AdventureLine(0, u"Welcome, traveller.$PThe road is long."));
    w.Talk(AdventureLine(-1, u""));
    const test_hand::At text(w, platform::Point{400, 100});
    // The window's top edge is at 482, so y = 200 is well above it.
    const test_hand::At aboveTheWindow(platform::Point{400, 200});  // a desktop point over no window
    hand_.Press(text);
    // The window has to hold the mouse capture from the press on, or this release would never
    // reach it.
    hand_.ReleaseAt(aboveTheWindow);
    w.Draw();
    EXPECT_TRUE(w.PageComplete()) << "the release off the window still showed the whole page";
    EXPECT_NE(vanta::GetCaptureCtrl(), &w) << "the mouse is let go with the button";
    hand_.Press(text);
    hand_.ReleaseAt(aboveTheWindow);
    EXPECT_EQ(w.Pages().Current(), 1) << "and the next one turns the page";
}

}  // namespace
