// The answer rules of the choice and text input windows.
#include "windows/guide/npc_answers.h"

#include <gtest/gtest.h>

namespace {

TEST(NpcAnswersTest, AChosenEntrySendsItsCodePlusOne) {
    const struct {
        uint8_t code;
        // The sum is kept in one byte, so code 255 gives 256, which wraps to 0, while 254 gives
        // 255.
        uint8_t sent;
    } cases[] = {{0, 1}, {1, 2}, {63, 64}, {254, 255}, {255, 0}};
    // The cast makes a failure print the code as a number; a uint8_t would be streamed as a
    // character.
    for (const auto& c : cases) EXPECT_EQ(ChoiceAnswerByte(c.code), c.sent) << int(c.code);
    EXPECT_EQ(ChoiceAnswerByte(254), kChoiceCancelAnswer) << "code 254 is the same byte as a cancel";
}

TEST(NpcAnswersTest, TheConfirmationReplacesOnlyALiteralPercentS) {
    const struct {
        std::u16string format;
        std::u16string entry;
        // Only the first %s is filled and other specifiers stay as they are. The inserted entry is
        // not scanned again, so "100%s" put into "%s" keeps its own %s.
        std::u16string shown;
    } cases[] = {
        {u"Really %s?", u"Leave", u"Really Leave?"},
        {u"%d %n %x %s", u"go", u"%d %n %x go"},
        {u"%s and %s", u"a", u"a and %s"},
        {u"No format", u"x", u"No format"},
        {u"%s", u"100%s", u"100%s"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatChoiceConfirmation(c.format, c.entry), c.shown);
    // A long result is cut rather than refused: 400 characters come back as 255.
    EXPECT_EQ(FormatChoiceConfirmation(u"%s", std::u16string(400, u'a')).size(), 255u);
}

TEST(NpcAnswersTest, InputTypesPickTheFieldAndLimit) {
    const struct {
        // Types outside the known range, here -1 and 99, get the same field, limit and banned word
        // test as type 1.
        int32_t type;
        StringField field;
        int32_t limit;
        bool banned;
    } cases[] = {
        {0, StringField::Text, 24, true},     {1, StringField::Text, 24, true},   {2, StringField::Money, 12, true},
        {3, StringField::Text, 24, false},    {5, StringField::Text, 124, true},  {6, StringField::Numeric, 6, true},
        {7, StringField::Text, 22, true},     {8, StringField::Text, 60, true},   {9, StringField::Text, 30, true},
        {10, StringField::Numeric, 10, true}, {11, StringField::Text, 128, true}, {12, StringField::Numeric, 2, true},
        {-1, StringField::Text, 24, true},    {99, StringField::Text, 24, true},
    };
    for (const auto& c : cases) {
        const StringInputRule rule = StringInputRuleOf(c.type);
        EXPECT_EQ(rule.field, c.field) << c.type;
        EXPECT_EQ(rule.limit, c.limit) << c.type;
        EXPECT_EQ(rule.bannedWordTest, c.banned) << c.type;
    }
    // Type 3 uses the plain Text field, so the digit restriction comes from this flag and not from
    // the field.
    EXPECT_TRUE(StringInputRuleOf(3).digitsOnly);
}

TEST(NpcAnswersTest, LengthCountsOneForOneByteCharactersAndTwoForOthers) {
    const StringInputRule rule = StringInputRuleOf(1);
    EXPECT_EQ(StringInputLength(u"abcdefghijkl"), 12);
    EXPECT_EQ(CheckStringInput(u"abcdefghijkl", rule), StringInputCheck::Send);
    // Each of these characters counts two against type 1's limit of 24: thirteen make 26 and are
    // refused, twelve make exactly 24 and still pass.
    const std::u16string thirteen(13, u'\u00E9');
    EXPECT_EQ(StringInputLength(thirteen), 26);
    EXPECT_EQ(CheckStringInput(thirteen, rule), StringInputCheck::TooLong);
    EXPECT_EQ(CheckStringInput(std::u16string(12, u'\u00E9'), rule), StringInputCheck::Send);
    // The emoji is two UTF-16 units; counting each unit by itself would give 4.
    EXPECT_EQ(StringInputLength(u"\U0001F600"), 2) << "a pair is one character";
    EXPECT_EQ(CheckStringInput(u"", rule), StringInputCheck::Empty);
}

}  // namespace
