/*
 * Checks the normal form of texts and the word list that relies on it. The first tests fix what
 * normalising does to width, case and sound marks; the later ones load lists from byte strings and
 * test texts in other forms against them. Most use a list of their own, but the last one needs the
 * shared list and empties it again.
 */
#include "core/text/banned_word_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fs/code_page.h"
#include "core/text/text_normalise.h"

namespace {

constexpr const char16_t* kDelimiters = u"\t\r\n";

void LoadList(BannedWordList& list, const std::string& text) {
    ASSERT_TRUE(list.Load(kDelimiters, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(NormaliseText, WidthAndCaseFormsMeet) {
    struct Case {
        std::u16string text;
        std::u16string normalised;
    };
    // The common form is full-width and upper case: "A" (U+0041) and "a" both end as U+FF21. A
    // space becomes U+3000, and the dotless i (U+0131) ends as the full-width I, U+FF29.
    const Case cases[] = {
        {u"a", u"\uFF21"},
        {u"\uFF41", u"\uFF21"},
        {u"\uFF21", u"\uFF21"},
        {u"Ab 1!", u"\uFF21\uFF22\u3000\uFF11\uFF01"},
        // Half-width katakana with a sound mark joins into the voiced letter.
        {u"\uFF76\uFF9E\uFF8A\uFF9F", u"\u30AC\u30D1"},
        {u"\u30AC\u30D1\u30F4", u"\u30AC\u30D1\u30F4"},
        {u"\uFF71\uFF72", u"\u30A2\u30A4"},
        {u"\u00E9\u0434\u03B1\u0131\u0101\u00FF", u"\u00C9\u0414\u0391\uFF29\u0100\u0178"},
        {u"\u3042\u6F22", u"\u3042\u6F22"},
        {u"\uFFA1\u3131", u"\u3131\u3131"},
        {u"\uFFE5\u00A5", u"\uFFE5\uFFE5"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormaliseText(c.text), c.normalised);
}

TEST(NormaliseText, HalfWidthSplitsVoicedKatakana) {
    // A voiced letter becomes two characters, so the result can be longer than the input: 4
    // characters give 6 here.
    EXPECT_EQ(ToHalfWidth(u"\u30AC\u30D1\uFF21\u3000"), u"\uFF76\uFF9E\uFF8A\uFF9FA ");
    // The first sound mark joins the letter before it. The second has nothing left to join and
    // stands alone as U+309B.
    EXPECT_EQ(ToFullWidth(u"\uFF73\uFF9E\uFF9E"), u"\u30F4\u309B");
}

TEST(BannedWordList, NormalisedWordsMatchAnywhere) {
    BannedWordList list;
    LoadList(list, "abc\r\n");
    EXPECT_TRUE(list.Contains(u"xxABCxx"));
    EXPECT_TRUE(list.Contains(u"\uFF41\uFF42\uFF43"));
    EXPECT_TRUE(list.Contains(u"\uFF21\uFF22\uFF23"));
    EXPECT_TRUE(list.Contains(u"abc"));
    EXPECT_FALSE(list.Contains(u"ab"));
    // Spaces are not skipped when matching.
    EXPECT_FALSE(list.Contains(u"a bc"));
    EXPECT_FALSE(list.Contains(u""));
}

TEST(BannedWordList, WordsAreNonEmptyCellsAndCommasBelongToWords) {
    BannedWordList list;
    // Runs of tabs and line ends, also at the very end, add no words. The comma is no delimiter
    // here, so "three,four" is one word and "three" alone does not match it.
    LoadList(list, "one\t\ttwo\r\n\r\n\nthree,four\n\t\n");
    ASSERT_EQ(list.WordCount(), 3);
    EXPECT_EQ(list.Word(0), NormaliseText(u"one"));
    EXPECT_EQ(list.Word(1), NormaliseText(u"two"));
    EXPECT_EQ(list.Word(2), NormaliseText(u"three,four"));
    EXPECT_TRUE(list.Contains(u"THREE,FOUR!"));
    EXPECT_FALSE(list.Contains(u"three"));
}

TEST(BannedWordList, OnlyTheFirstWordsAreKept) {
    std::string text;
    // The closing x keeps a short word from matching inside a longer one: "w204" would be found in
    // "w2048", but "w204x" is not. The text has 19890 characters, so it fits the buffer and only
    // the word limit cuts it.
    for (int i = 0; i < 3000; ++i) text += "w" + std::to_string(i) + "x\n";
    BannedWordList list;
    LoadList(list, text);
    EXPECT_EQ(list.WordCount(), static_cast<int32_t>(BannedWordList::kMaxWords));
    // Counting starts at 0, so w2047x is word number 2048, the last one kept.
    EXPECT_TRUE(list.Contains(u"W2047X"));
    EXPECT_FALSE(list.Contains(u"W2048X"));
}

TEST(BannedWordList, ATextTooLongForTheBufferLeavesTheListEmpty) {
    BannedWordList list;
    LoadList(list, "abc\n");
    // One character too many, as the terminator needs a place too. The word loaded before is gone
    // as well.
    LoadList(list, std::string(BannedWordList::kBufferChars, 'z'));
    EXPECT_EQ(list.WordCount(), 0);
    EXPECT_FALSE(list.Contains(u"abc"));
    // 2 + 24285 characters and the terminator fill the 24288 places exactly.
    LoadList(list, "w\n" + std::string(BannedWordList::kBufferChars - 3, 'z'));
    EXPECT_EQ(list.WordCount(), 2);
}

TEST(BannedWordList, ListInTheClientCodePage) {
    // Shift-JIS full-width "KA" with the half-width "A".
    BannedWordList list;
    LoadList(list, "\x83\x4A\xB1\n");
    ASSERT_EQ(list.WordCount(), 1);
    // Both the full-width and the half-width spelling match, although the list mixes the two.
    EXPECT_TRUE(list.Contains(u"\u30AB\u30A2!"));
    EXPECT_TRUE(list.Contains(u"\uFF76\uFF71"));
}

TEST(BannedWordList, UnreadableFileKeepsTheList) {
    const std::string text = "bad\n";
    // The shared list is used because LoadBannedWordList fills no other.
    GetBannedWordList().Load(kDelimiters, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The read fails before the list is touched, so "bad" stays in it.
    EXPECT_FALSE(LoadBannedWordList(1, "ngword.csv", kDelimiters));
    EXPECT_TRUE(ContainsBannedWord(u"so bad", true));
    EXPECT_TRUE(ContainsBannedWord(u"so bad", false));
    // Leaves the shared list empty for the tests that follow.
    GetBannedWordList().Clear();
    EXPECT_FALSE(ContainsBannedWord(u"so bad", true));
}

}  // namespace
