/*
 * Loads small CSV texts into the table behind GetTextTable() and checks what lookups by plain key,
 * by formatted key and by copy into a buffer return. The table and the client code page outlive a
 * single test, so the fixture resets both afterwards. The cases cover quoting and "$" escapes,
 * duplicate and near-equal keys, over-long keys, texts and rows, and bytes decoded under different
 * code pages.
 */
#include "core/text/text_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fs/code_page.h"

namespace {

class TextTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        GetTextTable().Clear();
        SetClientCodePage(932);
    }

    static bool Load(const std::string& csv) { return GetTextTable().Load(csv.data(), csv.size()); }
};

TEST_F(TextTableTest, TextsByCase) {
    ASSERT_TRUE(Load(
        "#comment,\"never\"\r\n"
        "COMMA,\"a, b\",ignored\r\n"
        "ESC_R,\"one$rtwo\"\n"
        "ESC_DOLLAR,\"five$$\"\n"
        "ESC_OTHER,\"x$y\"\n"
        "ESC_END,\"z$\"\n"
        "ESC_QUOTE,\"w$\"tail\"\n"
        "NO_QUOTE,plain\n"
        "KEY_ALONE\n"
        "EMPTY,\n"
        "LEAD,ab\"cd\"ef\n"
        "UNCLOSED,\"open\n"
        " SPACED,\"space\"\n"
        "QUOTES_IN_KEY\"x\",\"q\"\n"
        "SJIS,\"\x82\xa0\x82\xa2\"\n"));
    struct Case {
        const char* key;
        std::u16string text;
    };
    // The expected value is what stands between the first two quotes after the comma, so ab"cd"ef
    // gives "cd"; without a quote it is empty, yet the key is still found.
    const Case cases[] = {
        {"COMMA", u"a, b"},     {"ESC_R", u"one\ntwo"}, {"ESC_DOLLAR", u"five$"}, {"ESC_OTHER", u"x"},
        {"ESC_END", u"z"},      {"ESC_QUOTE", u"w"},    {"NO_QUOTE", u""},        {"KEY_ALONE", u""},
        {"EMPTY", u""},         {"LEAD", u"cd"},        {"UNCLOSED", u"open"},    {" SPACED", u"space"},
        {"QUOTES_IN_KEY\"x\"", u"q"}, {"SJIS", u"\u3042\u3044"},
    };
    for (const Case& c : cases) {
        // The key goes in as an argument of "%s", so its own characters are not read as a
        // conversion.
        const std::u16string* text = GetTextTable().FindF("%s", c.key);
        ASSERT_NE(text, nullptr) << c.key;
        EXPECT_EQ(*text, c.text) << c.key;
    }
    EXPECT_EQ(GetTextTable().Find("#comment"), nullptr);
    EXPECT_EQ(GetTextTable().Find("SPACED"), nullptr);
}

TEST_F(TextTableTest, FirstRowOfAKeyWins) {
    ASSERT_TRUE(Load("K,\"first\"\nK,\"second\"\n"));
    EXPECT_EQ(LookupTextF("K"), u"first");
    EXPECT_EQ(GetTextTable().Size(), 1u);
}

TEST_F(TextTableTest, EveryKeyOfALargeTableFindsItsOwnText) {
    // Keys that share long prefixes, differ in one byte or in length only.
    std::string csv;
    for (int i = 0; i < 20000; ++i) {
        csv += "KEY_" + std::to_string(i) + ",\"t" + std::to_string(i) + "\"\n";
        csv += "KEY_" + std::to_string(i) + "_,\"u" + std::to_string(i) + "\"\n";
    }
    csv += "KEY_7,\"later\"\n";
    ASSERT_TRUE(Load(csv));
    // Two keys for each of 20000 numbers make 40000; the repeated KEY_7 adds no row.
    EXPECT_EQ(GetTextTable().Size(), 40000u);
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string wide(n.begin(), n.end());
        ASSERT_EQ(LookupTextF("KEY_%d", i), u"t" + wide);
        ASSERT_EQ(LookupTextF("KEY_%d_", i), u"u" + wide);
    }
    EXPECT_EQ(GetTextTable().Find("KEY_"), nullptr);
    EXPECT_EQ(GetTextTable().Find("KEY_20000"), nullptr);
    EXPECT_EQ(GetTextTable().Find(""), nullptr);
    // A reload replaces every key.
    ASSERT_TRUE(Load("OTHER,\"o\"\n"));
    EXPECT_EQ(GetTextTable().Find("KEY_1"), nullptr);
    EXPECT_EQ(LookupTextF("OTHER"), u"o");
}

TEST_F(TextTableTest, LookupFormatsTheKey) {
    ASSERT_TRUE(Load("SORT_3,\"three\"\nA_%d,\"literal\"\nNAME_x,\"named\"\n"));
    EXPECT_EQ(LookupTextF("SORT_%d", 3), u"three");
    EXPECT_EQ(LookupTextF("NAME_%s", "x"), u"named");
    // A stored key with a percent sign is reached by formatting one.
    EXPECT_EQ(LookupTextF("A_%%d"), u"literal");
    // Both calls search for the key A_%d, and equal pointers show that they reach the same stored
    // text.
    EXPECT_EQ(GetTextTable().FindF("A_%s", "%d"), GetTextTable().Find("A_%d"));
}

TEST_F(TextTableTest, AbsentKeysGiveEmptyTexts) {
    ASSERT_TRUE(Load("K,\"v\"\n"));
    const std::u16string& missing = LookupTextF("MISSING_%d", 1);
    EXPECT_TRUE(missing.empty());
    EXPECT_NE(missing.c_str(), nullptr);
    EXPECT_EQ(GetTextTable().FindF("MISSING"), nullptr);
    // Filled beforehand, so that the empty result shows that the copy wrote its terminating zero.
    char16_t buffer[8] = u"garbage";
    EXPECT_EQ(LookupTextCopyF(buffer, 8, "MISSING"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"");
}

TEST_F(TextTableTest, KeysTooLongForTheKeyBufferAreAbsent) {
    // With its terminating zero this prefix exactly fills kKeyBufferSize characters; one more
    // letter no longer fits.
    const std::string prefix(CTextTable::kKeyBufferSize - 1, 'k');
    ASSERT_TRUE(Load(prefix + ",\"prefix\"\n" + prefix + "X,\"whole\"\n"));
    EXPECT_EQ(LookupTextF("%s", prefix.c_str()), u"prefix");
    // The formatted key does not fit: it must not find the key it was cut to.
    EXPECT_EQ(LookupTextF("%sX", prefix.c_str()), u"");
}

TEST_F(TextTableTest, LookupTextCopyCutsToTheDestination) {
    ASSERT_TRUE(Load("K,\"abcdef\"\nPAIR,\"ab\xF0\x9F\x98\x80\"\n"));
    char16_t buffer[4];
    EXPECT_EQ(std::u16string(LookupTextCopyF(buffer, 4, "K")), u"abc");
    char16_t big[16];
    EXPECT_EQ(std::u16string(LookupTextCopyF(big, 16, "K")), u"abcdef");
    SetClientCodePage(65001);
    // Four units hold three characters and the zero. In UTF-8 the last four bytes are one
    // character that needs two UTF-16 units, so "ab", that pair and the zero would take five; the
    // pair is left out whole rather than split.
    ASSERT_TRUE(Load("PAIR,\"ab\xF0\x9F\x98\x80\"\n"));
    EXPECT_EQ(std::u16string(LookupTextCopyF(buffer, 4, "PAIR")), u"ab");
}

TEST_F(TextTableTest, LongTextsAreCutToTheLongestText) {
    const std::string body(3000, 'x');
    ASSERT_TRUE(Load("LONG,\"" + body + "\"\nNEXT,\"n\"\n"));
    EXPECT_EQ(LookupTextF("LONG"), std::u16string(CTextTable::kMaxTextLength - 1, u'x'));
    EXPECT_EQ(LookupTextF("NEXT"), u"n");
}

TEST_F(TextTableTest, LoadingReplacesAndFailuresKeepEarlierRows) {
    ASSERT_TRUE(Load("OLD,\"old\"\n"));
    EXPECT_FALSE(Load("\r\n#only a comment\n"));
    EXPECT_TRUE(GetTextTable().IsEmpty());

    // One row of 70000 characters makes the load fail; the row before it stays and the one after
    // it is not stored.
    const std::string huge_row(70000, 'x');
    EXPECT_FALSE(Load("A,\"a\"\n" + huge_row + "\nB,\"b\"\n"));
    EXPECT_EQ(LookupTextF("A"), u"a");
    EXPECT_EQ(LookupTextF("B"), u"");
}

TEST_F(TextTableTest, ReloadWithAnotherCodePage) {
    const std::string csv = "CLIENT_DATA_CODE_PAGE,\"65001\"\nT,\"\xE3\x81\x82\"\n";
    ASSERT_TRUE(Load(csv));
    SetClientCodePage(65001);
    // The bytes E3 81 82 give U+3042 when read as UTF-8, so the second load must decode them anew.
    ASSERT_TRUE(Load(csv));
    EXPECT_EQ(LookupTextF("T"), u"\u3042");
}

}  // namespace
