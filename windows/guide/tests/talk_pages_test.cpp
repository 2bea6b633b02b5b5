// The talk pages: layout of the records into lines and pages, the markup,
// the colour that carries over, the bound of 64 pages, and the paging.
#include "windows/guide/talk_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kCharWidth = 10;
// 18 * 10 = 180, the width the wide cases run up against.
constexpr int32_t kLimit = 18 * kCharWidth;  // 18 line heights of a font whose characters are that wide

// One unit a character, so 36 characters are far below 180 and a wrap at the 37th must come from
// the limit on the count, not from the width.
int32_t Narrow(std::u16string_view text) { return static_cast<int32_t>(text.size()); }
// Ten units a character: 18 of them make exactly 180. The 19th is still added because the line is
// not yet past the limit; at 190 it is, so the 20th wraps.
int32_t Wide(std::u16string_view text) { return static_cast<int32_t>(text.size()) * kCharWidth; }

// Index 0 starts a new conversation and clears what was laid out before; the tests use 1 for a
// record that continues it.
TalkRecord Line(int32_t index, std::u16string text) {
    TalkRecord r;
    r.index = index;
    r.speaker = 20001;
    r.text = std::move(text);
    return r;
}

// One text with its expected page count. firstLine and secondLine are those of the first page,
// also where the text runs on to a second.
struct LayoutCase {
    const char* name;
    std::u16string text;
    bool wide;
    int32_t pages;
    std::u16string firstLine;
    std::u16string secondLine;
};

TEST(TalkPagesTest, TextIsLaidOutIntoLinesAndPagesByTheMarkup) {
    // A page has ten lines, so the tenth $R leaves it and the text after it opens the next page.
    const std::u16string ten_r = u"$R$R$R$R$R$R$R$R$R$R";
    const LayoutCase cases[] = {
        {"a short line is one page", u"Hello.", false, 1, u"Hello.", u""},
        {"36 narrow characters fit, the 37th wraps", std::u16string(36, u'a') + u"b", false, 1,
         std::u16string(36, u'a'), u"b"},
        {"with wide characters the 19th is added, the 20th wraps", std::u16string(19, u'w') + u"x", true, 1,
         std::u16string(19, u'w'), u"x"},
        {"$R ends the line", u"one$Rtwo", false, 1, u"one", u"two"},
        {"ten $R fill the page and start another", u"a" + ten_r + u"b", false, 2, u"a", u""},
        {"$P starts a page even on an empty one", u"$Pnext", false, 2, u"", u""},
        {"$X1 is no colour code and shows as it stands", u"$X1", false, 1, u"$X1", u""},
        {"lower-case $cr is no colour code", u"$cr", false, 1, u"$cr", u""},
        {"a $ at the end is a character", u"cost $", false, 1, u"cost $", u""},
        {"a colour code is not shown", u"$CRred", false, 1, u"red", u""},
    };
    for (const LayoutCase& c : cases) {
        TalkPages pages;
        // Each case gets its own TalkPages, so neither lines nor a colour can leak from one case
        // into the next.
        pages.Append(Line(0, c.text), kLimit, c.wide ? TalkPages::Measure(Wide) : TalkPages::Measure(Narrow));
        ASSERT_EQ(pages.PageCount(), c.pages) << c.name;
        EXPECT_EQ(pages.Page(0).lines[0], c.firstLine) << c.name;
        EXPECT_EQ(pages.Page(0).lines[1], c.secondLine) << c.name;
    }
}

TEST(TalkPagesTest, ColoursCarryOverRecordsAndANewConversationStartsWithTheDefault) {
    TalkPages pages;
    // colours runs beside the shown characters, and the code takes no place in it: index 0 is a,
    // index 1 is b, the first character after $CR.
    pages.Append(Line(0, u"a$CRb"), kLimit, Narrow);
    // A record with an index other than 0 goes on the next line of the same page, here lines[1].
    pages.Append(Line(1, u"c$DLd"), kLimit, Narrow);
    const TalkPage& page = pages.Page(0);
    EXPECT_EQ(page.lines[0], u"ab");
    EXPECT_EQ(page.colours[0][0], kTalkDefaultColour);
    EXPECT_EQ(page.colours[0][1], 49);
    EXPECT_EQ(page.lines[1], u"cd");
    EXPECT_EQ(page.colours[1][0], 49) << "the colour of the earlier line stays in force";
    EXPECT_EQ(page.colours[1][1], 69);

    // Colour 69 was in force at the end of the last record; index 0 has to drop it along with the
    // lines.
    pages.Append(Line(0, u"e"), kLimit, Narrow);
    EXPECT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(pages.Page(0).lines[0], u"e");
    EXPECT_EQ(pages.Page(0).colours[0][0], kTalkDefaultColour);
    EXPECT_TRUE(pages.Page(0).lines[1].empty()) << "the new conversation clears the page";
}

TEST(TalkPagesTest, ColourCodesMatchTheTableOnly) {
    EXPECT_EQ(ParseTalkColourCode(u'C', u'D'), 46);
    EXPECT_EQ(ParseTalkColourCode(u'C', u'W'), kTalkWhiteColour);
    EXPECT_EQ(ParseTalkColourCode(u'C', u'V'), 59);
    EXPECT_EQ(ParseTalkColourCode(u'D', u'H'), 60);
    EXPECT_EQ(ParseTalkColourCode(u'D', u'L'), 69);
    EXPECT_FALSE(ParseTalkColourCode(u'c', u'r'));
    // D is a valid second letter after C but not after D, so the pair has to match as a whole. A
    // pair outside the table gives an empty result, not a default colour.
    EXPECT_FALSE(ParseTalkColourCode(u'D', u'D'));
    EXPECT_FALSE(ParseTalkColourCode(u'X', u'1'));
}

TEST(TalkPagesTest, TextPastTheLastPageIsDroppedAndTheTalkStaysBounded) {
    TalkPages pages;
    std::u16string text;
    // 70 times "p$P" would need 71 pages, more than the 64 that are kept.
    for (int i = 0; i < 70; ++i) text += u"p$P";
    pages.Append(Line(0, text), kLimit, Narrow);
    pages.Append(Line(1, u"more"), kLimit, Narrow);
    EXPECT_EQ(pages.PageCount(), kTalkPagesMax);
    EXPECT_TRUE(pages.Truncated());
    // The last page still holds its own p: neither the rest of the text nor the second record was
    // written over it.
    EXPECT_EQ(pages.Page(kTalkPagesMax - 1).lines[0], u"p");
    // A surrogate pair is one character of two units and never split.
    TalkPages pair;
    // 35 letters and the pair's two units make 37, one past the 36 a line holds. The whole pair
    // moves down, where a cut at 36 would leave half of it on each line.
    pair.Append(Line(0, std::u16string(35, u'a') + u"\U0001F600"), kLimit, Narrow);
    EXPECT_EQ(pair.Page(0).lines[0], std::u16string(35, u'a'));
    EXPECT_EQ(pair.Page(0).lines[1], u"\U0001F600");
}

TEST(TalkPagesTest, PagingAndButtons) {
    TalkPages one;
    one.Append(Line(0, u"only"), kLimit, Narrow);
    // Back is hidden on the first page and next closes on the last, so a single page shows both at
    // once.
    EXPECT_FALSE(one.Buttons().backShown);
    EXPECT_TRUE(one.Buttons().nextCloses);
    EXPECT_FALSE(one.Next()) << "next on the single page ends the talk";

    TalkPages three;
    three.Append(Line(0, u"1$P2$P3"), kLimit, Narrow);
    ASSERT_EQ(three.PageCount(), 3);
    // Back on the first page reports false and stays there, as the buttons checked next show.
    EXPECT_FALSE(three.Back());
    EXPECT_FALSE(three.Buttons().backShown);
    EXPECT_FALSE(three.Buttons().nextCloses);
    EXPECT_TRUE(three.Next());
    EXPECT_TRUE(three.Buttons().backShown);
    EXPECT_FALSE(three.Buttons().nextCloses);
    EXPECT_TRUE(three.Next());
    EXPECT_TRUE(three.Buttons().backShown);
    EXPECT_TRUE(three.Buttons().nextCloses);
    EXPECT_TRUE(three.Back());
    // Pages count from 0, so going back from the third page, 2, shows 1.
    EXPECT_EQ(three.ShownPage(), 1);
    EXPECT_TRUE(three.Next());
    // At the last page Next reports false, which tells the caller that the talk is over.
    EXPECT_FALSE(three.Next());
}

}  // namespace
