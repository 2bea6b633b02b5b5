/*
 * Covers three small helpers: splitting seconds, picking a random index, and copying between the
 * ANSI code page and UTF-16. The first two use tables of inputs and expected results, with the
 * roll passed in so that the outcome is fixed. The copy test expects two bytes for the accented
 * letter, so it needs UTF-8 as the ANSI code page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/util/code_page_copy.h"
#include "core/util/random_index.h"
#include "core/util/time_split.h"

namespace {

// 90061 is 86400 + 3600 + 60 + 1, one of each unit; 4294967295 is the largest input.
TEST(SplitSeconds, SplitsIntoDaysHoursMinutesSeconds) {
    const struct {
        uint32_t input;
        TimeSplit expected;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {59, {0, 0, 0, 59}},
        {90061, {1, 1, 1, 1}},
        {86399, {0, 23, 59, 59}},
        {4294967295u, {49710, 6, 28, 15}},
    };
    for (const auto& c : cases) {
        // Starts from nonzero fields, so one that SplitSeconds left unwritten would show.
        TimeSplit out{9, 9, 9, 9};
        SplitSeconds(&out, c.input);
        EXPECT_EQ(out.days, c.expected.days) << c.input;
        EXPECT_EQ(out.hours, c.expected.hours) << c.input;
        EXPECT_EQ(out.minutes, c.expected.minutes) << c.input;
        EXPECT_EQ(out.seconds, c.expected.seconds) << c.input;
    }
}

TEST(RandomIndex, RollsFallIntoEqualSteps) {
    const struct {
        int32_t count, roll, expected;
    } cases[] = {
        {3, 0, 0},     {3, 3332, 0}, {3, 3333, 1},  {3, 6665, 1},  {3, 6666, 2},
        {3, 9998, 2},  {3, 9999, 0},  // past the last whole step
        {10000, 5000, 0},             // count mod 10000 is 0
        {10003, 9999, 0}, {10003, 3333, 1},
        {1, 0, 0},     {1, 9999, 0},  {0, 42, 0},   {-5, 42, 0},
        {7, 1427, 0},  {7, 1428, 1},  {7, 9995, 6}, {7, 9996, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RandomIndexForRoll(c.count, c.roll), c.expected) << c.count << " " << c.roll;
    }
}

// The rolls are not fixed here, so only the range can be checked.
TEST(RandomIndex, PickStaysBelowCount) {
    for (int i = 0; i < 200; ++i) {
        const int32_t index = PickRandomIndex(6);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 6);
    }
    // A count of 1 has a step of 10000, which puts every roll in index 0.
    EXPECT_EQ(PickRandomIndex(1), 0);
}

TEST(CodePageCopy, RoundTripsAndCutsToCapacity) {
    char16_t wide[16];
    EXPECT_EQ(AnsiToWide("Caf\xC3\xA9", wide, 16), 5u);
    EXPECT_EQ(std::u16string(wide), u"Caf\u00e9");
    char narrow[16];
    EXPECT_EQ(WideToAnsiN(u"Caf\u00e9", narrow, 16), 6u);
    EXPECT_STREQ(narrow, "Caf\xC3\xA9");

    // Cut texts stay ended inside the capacity; a character is never split.
    EXPECT_EQ(AnsiToWide("abcdef", wide, 4), 4u);
    EXPECT_EQ(std::u16string(wide), u"abc");
    std::memset(narrow, 'x', sizeof(narrow));
    // The whole text needs 6 bytes. In 5, the two-byte letter would leave no room for the
    // terminator, so it is dropped whole and 4 bytes are written.
    EXPECT_EQ(WideToAnsiN(u"Caf\u00e9", narrow, 5), 4u);
    EXPECT_STREQ(narrow, "Caf");
    // The first byte past the given capacity must keep its fill.
    EXPECT_EQ(narrow[5], 'x');

    EXPECT_EQ(AnsiToWide(nullptr, wide, 4), 0u);
    EXPECT_EQ(WideToAnsiN(u"a", narrow, 0), 0u);
}

}  // namespace
