/*
 * Checks row indexing and column splitting on texts built in memory. Rows and Split each run a
 * parser of their own and return copies, for tests that need only the result; the other tests keep
 * a parser to look at its state across calls. A text whose rows are split stays in a string that
 * outlives the splitting, because the parser only points into it.
 */
#include "core/csv/csv_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Rows(const std::string& text) {
    CCSVParser parser;
    std::vector<std::string> rows;
    if (!parser.LoadText(text.data(), text.size())) return rows;
    for (int32_t r = 0; r < parser.RowCount(); ++r) {
        // The separator 0x01 does not occur in the test texts, so column 0 is the whole row,
        // commas included. EXPECT is used since ASSERT needs a function that returns void.
        EXPECT_TRUE(parser.SplitRow(r, false, '\x01'));
        rows.emplace_back(parser.GetColumn(0));
    }
    return rows;
}

std::vector<std::string> Split(const std::string& row, bool strip, char separator = ',') {
    CCSVParser parser;
    EXPECT_TRUE(parser.LoadText(row.data(), row.size()));
    EXPECT_TRUE(parser.SplitRow(0, strip, separator));
    std::vector<std::string> columns;
    for (int32_t k = 0; k < parser.ColumnCount(); ++k) columns.emplace_back(parser.GetColumn(k));
    return columns;
}

using Columns = std::vector<std::string>;

TEST(CsvParserRows, LineBreakKindsAndBlankLinesGiveTheSameRows) {
    const std::vector<std::string> expected{"a,1", "b,2", "c"};
    EXPECT_EQ(Rows("a,1\r\nb,2\r\nc"), expected);
    EXPECT_EQ(Rows("a,1\rb,2\rc\r"), expected);
    EXPECT_EQ(Rows("a,1\nb,2\nc\n"), expected);
    // Line breaks before, between and after the rows add nothing, because LoadText skips a whole
    // run before it looks for a row.
    EXPECT_EQ(Rows("\n\r\na,1\n\n\r\r\nb,2\r\n\r\nc\n\n"), expected);
}

TEST(CsvParserRows, CommentsAreSkippedOnlyAtTheFirstByte) {
    // The row " #b" starts with a blank and "d#" only ends with the sign, so both stay.
    EXPECT_EQ(Rows("#head\na\n #b\n#c\nd#"), (std::vector<std::string>{"a", " #b", "d#"}));
}

TEST(CsvParserRows, ByteOrderMarkStaysInTheFirstRow) {
    // The three leading bytes are kept as data, so a lookup of the first column by the plain text
    // key would not match.
    EXPECT_EQ(Rows("\xEF\xBB\xBFkey,v\n"), (std::vector<std::string>{"\xEF\xBB\xBFkey,v"}));
}

TEST(CsvParserRows, NoRowFailsAndKeepsThePreviousRows) {
    CCSVParser parser;
    // The three texts hold nothing at all, only line breaks, and only comments.
    for (const std::string empty : {"", "\r\n\n", "#only\n#comments"}) {
        EXPECT_FALSE(parser.LoadText(empty.data(), empty.size()));
        EXPECT_EQ(parser.RowCount(), 0);
    }
    const std::string text = "a\nb\n";
    ASSERT_TRUE(parser.LoadText(text.data(), text.size()));
    // After the failed load the two rows still point into text, which is alive, so row 1 can be
    // split below.
    EXPECT_FALSE(parser.LoadText("#x\n", 3));
    EXPECT_EQ(parser.RowCount(), 2);
    ASSERT_TRUE(parser.SplitRow(1, true, ','));
    EXPECT_STREQ(parser.GetColumn(0), "b");
}

TEST(CsvParserRows, ReadsOnlyLengthBytes) {
    const std::string text = "a,b\nc,d";
    CCSVParser parser;
    // Five bytes end right after c, so the ,d that follows in memory must not reach the row.
    ASSERT_TRUE(parser.LoadText(text.data(), 5));
    ASSERT_EQ(parser.RowCount(), 2);
    ASSERT_TRUE(parser.SplitRow(1, true, ','));
    EXPECT_EQ(parser.ColumnCount(), 1);
    EXPECT_STREQ(parser.GetColumn(0), "c");
}

TEST(CsvParserSplit, ColumnsByCase) {
    struct Case {
        std::string row;
        bool strip;
        Columns columns;
    };
    // Each separator outside quotes starts another column, so "a,b," gives three columns and a
    // lone comma gives two empty ones.
    const std::vector<Case> cases{
        {"a,\"b,c\",d", true, {"a", "b,c", "d"}},
        {"a,\"b,c\",d", false, {"a", "\"b,c\"", "d"}},
        {"a,,b", true, {"a", "", "b"}},
        {"a,b,", true, {"a", "b", ""}},
        {",", false, {"", ""}},
        {"\"\",x", true, {"", "x"}},
        // A field whose first byte is not a quote reads from its second byte.
        {"ab\"c\"d,e", true, {"b", "e"}},
        // An unbalanced quote: the last column runs to the row's end.
        {"a,\"b,c", false, {"a", "\"b,c"}},
        {"a,\"b,c", true, {"a", ""}},
        {"k\t\"x\ty\"\tz", false, {"k", "\"x\ty\"", "z"}},
    };
    for (const Case& c : cases) {
        // A row that contains a tab is split at tabs, the others at commas.
        const char separator = c.row.find('\t') != std::string::npos ? '\t' : ',';
        EXPECT_EQ(Split(c.row, c.strip, separator), c.columns) << c.row << " strip=" << c.strip;
    }
}

TEST(CsvParserSplit, OutOfRangeRowsAndColumns) {
    const std::string text = "a,b\n";
    CCSVParser parser;
    // Nothing is loaded yet, so row_count_ is 0 and even row 0 is refused.
    EXPECT_FALSE(parser.SplitRow(0, true, ','));
    ASSERT_TRUE(parser.LoadText(text.data(), text.size()));
    EXPECT_FALSE(parser.SplitRow(1, true, ','));
    EXPECT_FALSE(parser.SplitRow(-1, true, ','));
    ASSERT_TRUE(parser.SplitRow(0, true, ','));
    // An offset past the last column is stored as entry 2, but the check against column_count_
    // keeps it out of reach.
    EXPECT_STREQ(parser.GetColumn(2), "");
    EXPECT_STREQ(parser.GetColumn(-1), "");
    EXPECT_STREQ(parser.GetColumn(1), "b");
}

TEST(CsvParserSplit, ReusedBufferHoldsEachRowExactly) {
    const std::string text = "a-long-first-row,with,columns\nx\n\"q\",y";
    CCSVParser parser;
    ASSERT_TRUE(parser.LoadText(text.data(), text.size()));
    ASSERT_TRUE(parser.SplitRow(0, true, ','));
    // The 29-byte first row made the buffer 60 bytes long and it is not cleared, so x needs its
    // own terminator to cut off the old bytes.
    ASSERT_TRUE(parser.SplitRow(1, true, ','));
    EXPECT_EQ(parser.ColumnCount(), 1);
    EXPECT_STREQ(parser.GetColumn(0), "x");
    EXPECT_STREQ(parser.GetColumn(1), "");
    ASSERT_TRUE(parser.SplitRow(2, true, ','));
    EXPECT_STREQ(parser.GetColumn(0), "q");
    EXPECT_STREQ(parser.GetColumn(1), "y");
}

TEST(CsvParserSplit, WideRowsKeepEveryColumn) {
    std::string row;
    // Each number is followed by a comma, so 300 numbers give 301 columns, the last one empty.
    for (int i = 0; i < 300; ++i) row += std::to_string(i) + ",";
    CCSVParser parser;
    ASSERT_TRUE(parser.LoadText(row.data(), row.size()));
    // LoadText has already made 32 entries, so this changes nothing; the 302 offsets make
    // AddOffset double the array from 32 up to 512.
    parser.ReserveColumns(4);
    ASSERT_TRUE(parser.SplitRow(0, true, ','));
    ASSERT_EQ(parser.ColumnCount(), 301);
    EXPECT_STREQ(parser.GetColumn(299), "299");
    EXPECT_STREQ(parser.GetColumn(300), "");
}

TEST(CsvParserSplit, ReserveColumnsOnlyGrows) {
    CCSVParser parser;
    // No text was loaded, so the array is still empty and grows to exactly the number asked for.
    parser.ReserveColumns(256);
    EXPECT_EQ(parser.ColumnCapacity(), 256);
    parser.ReserveColumns(16);
    EXPECT_EQ(parser.ColumnCapacity(), 256);
}

TEST(CsvParserSplit, RowsBeyondTheOffsetRangeAreRefused) {
    std::string text(CCSVParser::kMaxRowLength, 'x');
    text += "\n";
    text += std::string(CCSVParser::kMaxRowLength + 1, 'y');
    CCSVParser parser;
    ASSERT_TRUE(parser.LoadText(text.data(), text.size()));
    ASSERT_TRUE(parser.SplitRow(0, true, ','));
    // At 65534 bytes the offset past the last column is 65535, the largest 16-bit value.
    EXPECT_EQ(std::string(parser.GetColumn(0)).size(), CCSVParser::kMaxRowLength);
    EXPECT_FALSE(parser.SplitRow(1, true, ','));
    // SplitRow resets the counts before it checks the length, so no column of the first row is
    // left.
    EXPECT_EQ(parser.ColumnCount(), 0);
    EXPECT_STREQ(parser.GetColumn(0), "");
}

}  // namespace
