/*
 * Checks the text form of a published window list in both directions: lists are formatted and
 * parsed back, oversized ones are trimmed while formatting, and broken text is refused with a
 * reason. The text starts with a version line and a pid line. One line per window follows, holding
 * id, parent, class name and caption, with the two texts as hex code units or a dash.
 */
#include <gtest/gtest.h>

#include "platform/window/window_list_format.h"

namespace {

using namespace platform;

TEST(WindowList, RoundTripsWindowsWithAnyText) {
    PublishedWindowList list;
    list.pid = 4321;
    // Window 7 names window 1 as its parent, so both must be in the list. Its caption has quotes,
    // a line break and a character that takes two code units, none of which may upset the line
    // structure.
    list.windows = {{1, 0, u"Pelmora", u"host window"},
                    {7, 1, u"VYR", u"v\u00e9r \U0001F600 \"\n\""},
                    {9, 7, u"", u""}};
    std::string error;
    auto parsed = ParseWindowList(FormatWindowList(list), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->pid, 4321);
    ASSERT_EQ(parsed->windows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parsed->windows[i].id, list.windows[i].id);
        EXPECT_EQ(parsed->windows[i].parent, list.windows[i].parent);
        EXPECT_EQ(parsed->windows[i].className, list.windows[i].className);
        EXPECT_EQ(parsed->windows[i].caption, list.windows[i].caption);
    }
}

TEST(WindowList, LongTextsAreCutAndTooManyWindowsLeftOut) {
    PublishedWindowList list;
    list.pid = 1;
    for (uint32_t id = 1; id <= kMaxPublishedWindows + 5; ++id) {
        // Only the class name is over the limit, by 10 units; five windows are over the count.
        list.windows.push_back({id, 0, std::u16string(kMaxPublishedTextUnits + 10, u'x'), u"c"});
    }
    auto parsed = ParseWindowList(FormatWindowList(list), nullptr);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->windows.size(), kMaxPublishedWindows);
    EXPECT_EQ(parsed->windows[0].className.size(), kMaxPublishedTextUnits);
}

TEST(WindowList, MalformedListsAreRefusedWithAReason) {
    const std::string header = "VYRWINDOWS 1\npid 12\n";
    const char* const cases[] = {
        "",
        "VYRWINDOWS 2\npid 12\n",
        "VYRWINDOWS 1\npid 0\n",
        "VYRWINDOWS 1\npid -3\n",
        "VYRWINDOWS 1\npid 12",  // no final line break
        "VYRWINDOWS 1\n",        // no process id
        "VYRWINDOWS 1\npid 12x\n",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(ParseWindowList(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Each case follows a valid header, so the refusal comes from the window line.
    const char* const windowLines[] = {
        "w 0 0 0041 0041\n",            // id 0
        "w 2 1 0041 0041\n",            // parent not listed
        "w 1 0 0041 0041\nw 1 0 - -\n",  // listed twice
        "w 1 0 004 0041\n",             // not whole code units
        "w 1 0 00g1 0041\n",            // not hex
        "w 1 0 0041\n",                 // missing caption
        "w 1 0 0041 0041 extra\n",
        "w 1  0 0041 0041\n",
        "x 1 0 0041 0041\n",
        "w 99999999999 0 - -\n",
        "w 1 1 - -\n",  // its own parent
    };
    for (const char* line : windowLines) {
        std::string error;
        EXPECT_FALSE(ParseWindowList(header + line, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    EXPECT_FALSE(ParseWindowList(header + std::string(kMaxWindowListBytes, '#'), nullptr));
    // The counterpart to the refusals: the same header with a good line parses.
    EXPECT_TRUE(ParseWindowList(header + "w 1 0 - -\n", nullptr));
}

}  // namespace
