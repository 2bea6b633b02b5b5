/*
 * Feeds short texts to Parse and compares the resulting segments, then checks the colour stamped
 * on them, the replacement of placeholders and the emptying of the list. Texts() flattens a list
 * to its segment texts, so the cut points can be compared in one go while colour and attribute are
 * checked apart. The table-driven test parses its cases into one list, so it also relies on Parse
 * dropping the earlier segments.
 */
#include "core/text/text_segment_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Texts(const TextSegmentList& list) {
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < list.Count(); ++i) texts.push_back(list.Segment(i).text);
    return texts;
}

using Texts_ = std::vector<std::u16string>;

TEST(TextSegmentList, SegmentsByCase) {
    struct Case {
        std::u16string text;
        Texts_ segments;
    };
    const Case cases[] = {
        {u"Hello {name}, bye", {u"Hello ", u"{name}", u", bye"}},
        {u"{a}{b}", {u"{a}", u"{b}"}},
        {u"no braces", {u"no braces"}},
        {u"", {}},
        {u"one\ntwo {x}\n", {u"one\n", u"two ", u"{x}", u"\n"}},
        {u"a}b", {u"a}", u"b"}},
        {u"a{open\nrest", {u"a", u"{open\n", u"rest"}},
        {u"{{x}", {u"{", u"{x}"}},
        {u"\n\n", {u"\n", u"\n"}},
    };
    TextSegmentList list;
    for (const Case& c : cases) {
        ASSERT_TRUE(list.Parse(c.text));
        EXPECT_EQ(Texts(list), c.segments) << testing::PrintToString(c.text);
    }
}

TEST(TextSegmentList, SegmentsTakeTheCurrentColour) {
    TextSegmentList list;
    EXPECT_EQ(list.Colour(), -1);
    // The colour has to be set before Parse, because it is copied into a segment when that segment
    // is stored.
    list.SetColour(0x00FF00);
    ASSERT_TRUE(list.Parse(u"a{b}c"));
    ASSERT_EQ(list.Count(), 3u);
    for (size_t i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Segment(i).colour, 0x00FF00);
        EXPECT_EQ(list.Segment(i).attribute, 0);
    }
}

TEST(TextSegmentList, ReplacePlaceholderSetsValueColourAndAttribute) {
    TextSegmentList list;
    ASSERT_TRUE(list.Parse(u"{name} met {name} and {Name} at {open\n{}"));
    // Matching is exact and needs both braces: "{Name}" differs in case and "{open\n" ends with a
    // line feed, so both keep their text.
    EXPECT_TRUE(list.ReplacePlaceholder(u"name", u"Ann", 5, 2));
    EXPECT_EQ(Texts(list), (Texts_{u"Ann", u" met ", u"Ann", u" and ", u"{Name}", u" at ", u"{open\n", u"{}"}));
    EXPECT_EQ(list.Segment(0).colour, 5);
    EXPECT_EQ(list.Segment(0).attribute, 2);
    EXPECT_EQ(list.Segment(1).colour, -1);
    EXPECT_EQ(list.Segment(4).colour, -1);
    // Names that do not occur, or the empty "{}", change nothing.
    EXPECT_TRUE(list.ReplacePlaceholder(u"open", u"x", 1, 1));
    EXPECT_TRUE(list.ReplacePlaceholder(u"", u"x", 1, 1));
    EXPECT_EQ(list.Segment(6).text, u"{open\n");
    EXPECT_EQ(list.Segment(7).text, u"{}");
}

TEST(TextSegmentList, ParseReplacesAndClearEmpties) {
    TextSegmentList list;
    ASSERT_TRUE(list.Parse(u"a{b}"));
    ASSERT_TRUE(list.Parse(u"c"));
    EXPECT_EQ(Texts(list), Texts_{u"c"});
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
