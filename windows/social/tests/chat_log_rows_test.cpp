/*
 * Checks the chat log's logic without a window: which line kinds the filter bits let through, how
 * stored lines wrap into rows, and how the scroll position follows the row count. Lines are built
 * by hand into a LogLineList and ChatLogRows wraps them through FixedFit, so each expected row
 * length is a plain division by six pixels.
 */
#include "windows/social/chat_log_rows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every character is 6 pixels wide.
size_t FixedFit(std::u16string_view text, int32_t width) { return std::min(text.size(), static_cast<size_t>(width / 6)); }

// Speaker and text are cut to 32 and 519 characters and closed with a zero by hand, because copy
// writes no terminator. The two colours differ by one, so a test can tell which of them a row
// took.
void Add(LogLineList& list, int32_t kind, const std::u16string& label, const std::u16string& text) {
    auto line = std::make_unique<LogWindowLine>();
    line->id = static_cast<uint32_t>(list.size());
    line->channel = kind;
    line->colour = 0xFFFFFB60;
    line->displayColour = 0xFFFFFB61;
    label.copy(line->speaker, std::min<size_t>(label.size(), 32));
    line->speaker[std::min<size_t>(label.size(), 32)] = 0;
    text.copy(line->text, std::min<size_t>(text.size(), 519));
    line->text[std::min<size_t>(text.size(), 519)] = 0;
    list.push_back(std::move(line));
}

TEST(ChatLogFilterTest, EachKindFollowsItsBitAndSomeKindsAreAlwaysShown) {
    struct Case {
        int32_t kind;
        uint32_t bit;
    };
    const Case cases[] = {{1234, 0x001}, {-15, 0x001}, {-3, 0x002}, {-5, 0x004}, {-6, 0x008},  {-7, 0x010},
                          {-4, 0x020},   {0, 0x040},   {-1, 0x040}, {-2, 0x040}, {-9, 0x040},  {-14, 0x040},
                          {-10, 0x080},  {-13, 0x100}, {-8, 0},     {-11, 0},    {-12, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChatLogKindBit(c.kind), c.bit) << "kind " << c.kind;
        EXPECT_TRUE(ChatLogKindShown(0x1FF, c.kind));
        // Clearing a kind's own bit hides it. A kind with bit 0 clears nothing here, so it must
        // still show.
        EXPECT_EQ(ChatLogKindShown(0x1FF & ~c.bit, c.kind), c.bit == 0) << "kind " << c.kind;
    }
    EXPECT_TRUE(JobChatKindShown(0x3F, 5));
    EXPECT_FALSE(JobChatKindShown(0x1F, 5));
    EXPECT_FALSE(JobChatKindShown(0, 0));
}

TEST(ChatLogRowsTest, ALongLabelledLineWrapsWithTheLabelOnlyOnItsFirstRow) {
    LogLineList lines;
    Add(lines, 42, u"Brandt", std::u16string(600, u'x'));  // stored as 519 characters
    Add(lines, 0, u"", std::u16string(100, u'y'));
    ChatLogRows rows;
    // Text width 400, line height 10: labelled lines get 400 - 140 = 260 pixels, 43 characters.
    rows.Rebuild(lines, 400, 10, FixedFit, true);
    // Adding up the pieces shows that wrapping drops no character: twelve rows of 43 hold 516 and
    // three are left over.
    size_t labelled = 0, total519 = 0;
    for (const ChatLogRow& row : rows.All()) {
        if (row.kind != 42) continue;
        if (!row.label.empty()) ++labelled;
        total519 += row.text.size();
        EXPECT_LE(row.text.size(), 43u);
    }
    EXPECT_EQ(labelled, 1u);
    EXPECT_EQ(total519, 519u);
    EXPECT_EQ(rows.All().front().label, u"Brandt");
    EXPECT_EQ(rows.All().front().labelColour, 0xFFFFFB60u);
    EXPECT_EQ(rows.All().front().textColour, 0xFFFFFB61u);
    // The system line without a label wraps at the full width: 66 characters a row.
    const ChatLogRow* system = nullptr;
    for (const ChatLogRow& row : rows.All()) {
        if (row.kind == 0) {
            system = &row;
            break;
        }
    }
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->text.size(), 66u);
    // Widening the window re-wraps.
    rows.Rebuild(lines, 800, 10, FixedFit, true);
    // The labelled line now has 800 - 140 = 660 pixels, which is 110 characters.
    EXPECT_EQ(rows.All().front().text.size(), 110u);
}

TEST(ChatLogScrollTest, TheViewAtTheBottomFollowsNewRowsAndAScrolledViewStays) {
    ChatLogScroll s;
    s.page = 5;
    s.SetCount(3);
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.Shown(), 3);
    // The last position is the count less the page: 12 - 5 = 7. Being there is what makes the next
    // row move the view.
    s.SetCount(12);
    EXPECT_EQ(s.position, 7) << "at the bottom: the last page shows";
    s.SetCount(13);
    EXPECT_EQ(s.position, 8);
    s.Wheel(240);  // forward two notches: older rows
    EXPECT_EQ(s.position, 6);
    s.SetCount(14);
    EXPECT_EQ(s.position, 6) << "scrolled up, the view stays";
    s.Wheel(-12000);
    EXPECT_EQ(s.position, 9) << "clamped to the last page";
    s.SetPage(3);
    EXPECT_EQ(s.position, 11) << "a smaller page keeps the bottom row";
    s.SetCount(0);
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.Shown(), 0);
}

}  // namespace
