/*
 * Checks how Thai characters are classified, how many characters make up a cluster, whether a
 * cluster or a whole text is well formed, and how to step from one cluster to the next or the one
 * before. A cluster here is a starting character plus the marks that belong to it. Length and
 * validity are separate questions: the length takes in marks in a wrong order, and the validity
 * check then refuses them.
 */
#include "core/text/thai_cluster.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// KO KAI, MAI HAN-AKAT (upper vowel), MAI EK (tone), SARA AM, THANTHAKHAT,
// THAI DIGIT ONE, SARA E (leading vowel), SARA I (upper vowel), MAI THO.
constexpr char16_t kKo = 0x0E01;
constexpr char16_t kUpperVowel = 0x0E31;
constexpr char16_t kTone = 0x0E48;
constexpr char16_t kTone2 = 0x0E49;
constexpr char16_t kSaraAm = 0x0E33;
constexpr char16_t kThanthakhat = 0x0E4C;
constexpr char16_t kDigitOne = 0x0E51;
constexpr char16_t kSaraE = 0x0E40;
constexpr char16_t kSaraI = 0x0E34;

TEST(ThaiCluster, Classes) {
    struct Case {
        char16_t c;
        bool starts;
        bool leading;
        bool symbol;
    };
    const Case cases[] = {
        {kKo, true, false, false},          {0x0E2E, true, false, false},     {kSaraE, true, true, false},
        {0x0E30, true, true, false},        {0x0E32, true, true, false},      {kDigitOne, true, false, true},
        {0x0E2F, true, false, true},        {0x0E5B, true, false, true},      {kUpperVowel, false, false, false},
        {kTone, false, false, false},       {0x0E00, false, false, false},    {0x0E7F, false, false, false},
        {u'A', false, false, false},
    };
    for (const Case& c : cases) {
        // Both outputs start as the opposite of the expected value, so a flag that the call leaves
        // unwritten fails the test.
        bool leading = !c.leading;
        bool symbol = !c.symbol;
        EXPECT_EQ(ClassifyThaiChar(c.c, &leading, &symbol), c.starts) << std::hex << int(c.c);
        EXPECT_EQ(leading, c.leading) << std::hex << int(c.c);
        EXPECT_EQ(symbol, c.symbol) << std::hex << int(c.c);
        EXPECT_EQ(IsThaiSymbolOrDigit(c.c), c.symbol);
    }
    EXPECT_TRUE(IsThaiChar(0x0E00));
    EXPECT_TRUE(IsThaiChar(0x0E7F));
    EXPECT_FALSE(IsThaiChar(0x0E80));
    EXPECT_FALSE(IsThaiChar(0x0DFF));
}

TEST(ThaiCluster, ClusterLengthsAndValidity) {
    // After a consonant, an upper vowel must precede a tone, and a tone must precede SARA AM:
    // {kKo, kTone, kSaraAm} is valid but {kKo, kSaraAm, kTone} is not, though both have length 3.
    struct Case {
        std::u16string text;
        size_t length;
        bool valid;
    };
    // The validity is that of the first cluster (its first length characters).
    const Case cases[] = {
        {{kKo, kUpperVowel, kTone}, 3, true},
        {{kKo, kTone, kUpperVowel}, 3, false},
        {{kKo, kSaraAm}, 2, true},
        {{kKo, kSaraAm, kTone}, 3, false},
        {{kKo, kTone, kSaraAm}, 3, true},
        {{kKo, kUpperVowel, kSaraAm}, 3, false},
        {{kKo, kThanthakhat}, 2, true},
        {{kKo, kTone, kThanthakhat}, 3, false},
        {{kKo, kThanthakhat, kUpperVowel}, 3, false},
        {{kKo, kUpperVowel, kSaraI}, 3, false},
        {{kKo, kTone, kTone2}, 3, false},
        {{kKo, 0x0E3B, 0x0E3B}, 3, true},
        {{kKo, kDigitOne}, 1, true},
        {{kSaraE, kTone}, 1, true},
        {{kUpperVowel}, 1, false},
        // Only Thai characters form clusters that the check accepts.
        {{u'a', kTone}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThaiClusterLength(c.text.c_str()), c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(IsValidThaiCluster(c.text.c_str(), c.length), c.valid) << testing::PrintToString(c.text);
    }
    EXPECT_FALSE(IsValidThaiCluster(u"", 0));
    // SARA E does not take the tone into its cluster, so the two characters together are not one
    // valid cluster.
    EXPECT_FALSE(IsValidThaiCluster(std::u16string{kSaraE, kTone}.c_str(), 2));
}

TEST(ThaiCluster, WalkingForwardsAndBackwards) {
    // Offsets: x at 0, one cluster from 1 to 3, the digit at 4 and a bare consonant at 5.
    const std::u16string text{u'x', kKo, kUpperVowel, kTone, kDigitOne, kKo};
    const char16_t* begin = text.c_str();
    const char16_t* end = begin + text.size();
    EXPECT_EQ(NextThaiCluster(begin), begin + 1);
    EXPECT_EQ(NextThaiCluster(begin + 1), begin + 4);
    EXPECT_EQ(NextThaiCluster(begin + 4), begin + 5);
    // end points at the terminating zero of the string, where a step forward must stay put.
    EXPECT_EQ(NextThaiCluster(end), end);
    EXPECT_EQ(PrevThaiCluster(begin, begin + 4), begin + 1);
    EXPECT_EQ(PrevThaiCluster(begin, end), begin + 5);
    EXPECT_EQ(PrevThaiCluster(begin, begin + 1), begin);
    EXPECT_EQ(PrevThaiCluster(begin, begin), begin);
    // Marks at the very start never step before it.
    const std::u16string marks{kUpperVowel, kTone};
    EXPECT_EQ(PrevThaiCluster(marks.c_str(), marks.c_str() + 2), marks.c_str());
}

TEST(ThaiCluster, Texts) {
    EXPECT_TRUE(IsValidThaiText(u"plain text"));
    // The Latin letter and the space are accepted inside a text, although a Latin letter does not
    // pass as a cluster on its own.
    EXPECT_TRUE(IsValidThaiText(std::u16string{u'a', kKo, kUpperVowel, kTone, u' ', kSaraE, kKo, kSaraAm}.c_str()));
    EXPECT_FALSE(IsValidThaiText(std::u16string{u'a', kKo, kTone, kUpperVowel}.c_str()));
    // The tone comes after a digit instead of a consonant, which makes the text invalid.
    EXPECT_FALSE(IsValidThaiText(std::u16string{kKo, kDigitOne, kTone}.c_str()));
    EXPECT_TRUE(IsValidThaiText(u""));
}

}  // namespace
