/*
 * Pins down the csv reader under the data tables, from splitting rows and converting cells to the
 * helpers that store records in maps and lists. ReadTableRows calls back once for each usable row
 * and returns false when there is none. The client code page and the log sink are set for the
 * whole process, so tests that depend on them set them first, and the sink has to be removed
 * again. Loaders rely on the defaults checked here, such as 0 or empty text for a column past the
 * end.
 */
#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fs/code_page.h"
#include "data/table_decl.h"

namespace {

// Every data row as its columns' raw texts.
std::vector<std::vector<std::string>> Rows(const std::string& text, int32_t budget = 256) {
    std::vector<std::vector<std::string>> rows;
    ReadTableRows(text.data(), text.size(), TableLayout{"test.csv", budget}, [&](const TableRow& r) {
        std::vector<std::string> columns;
        for (int32_t k = 0; k < r.ColumnCount(); ++k) columns.emplace_back(r.Raw(k));
        rows.push_back(columns);
    });
    return rows;
}

using Table = std::vector<std::vector<std::string>>;

// One text with the rows it should split into; the name appears in the failure message.
struct RowCase {
    const char* name;
    std::string text;
    Table expected;
};

TEST(TableReader, SplitsRowsAndColumnsByTheFormatRules) {
    const RowCase cases[] = {
        {"comment first line", "#id,name\n1,a\n", {{"1", "a"}}},
        {"CR LF runs and blank lines", "1,a\r\n\r\n\r\n2,b\r\r3,c", {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"heading without # is a row", "id,name\n1,a\n", {{"id", "name"}, {"1", "a"}}},
        {"quoted comma stays in the field", "1,\"a,b\",c\n", {{"1", "a,b", "c"}}},
        {"empty fields", "1,,3,\n", {{"1", "", "3", ""}}},
        {"comment later in the file", "1\n#2\n3\n", {{"1"}, {"3"}}},
    };
    for (const RowCase& c : cases) EXPECT_EQ(Rows(c.text), c.expected) << c.name;
}

// Empty text, blank lines and comments alike give false without a callback, which lets a loader
// tell "nothing read" from a real table.
TEST(TableReader, TextWithoutDataRowsLoadsNothing) {
    for (const std::string text : {"", "\r\n\r\n", "# only\n#comments\n"}) {
        bool called = false;
        EXPECT_FALSE(ReadTableRows(text.data(), text.size(), TableLayout{}, [&](const TableRow&) { called = true; }));
        EXPECT_FALSE(called);
    }
}

TEST(TableReader, ConvertsNumbersLikeTheCRuntime) {
    // One cell text and what it reads as in each of the three number types.
    struct NumberCase {
        const char* text;
        int32_t i;
        int64_t i64;
        float f;
    };
    const NumberCase cases[] = {
        {"42", 42, 42, 42.0f},       {"  -7x", -7, -7, -7.0f},     {"+12", 12, 12, 12.0f},
        {"abc", 0, 0, 0.0f},         {"", 0, 0, 0.0f},             {"1.5", 1, 1, 1.5f},
        {"5000000000", 705032704, 5000000000LL, 5e9f},             {"-2147483648", INT32_MIN, -2147483648LL, -2147483648.0f},
        {"\"9\"", 9, 9, 9.0f},
    };
    for (const NumberCase& c : cases) {
        // The leading 0 cell keeps the row from being blank when the tested text is empty, as a
        // blank line would be skipped.
        const std::string text = std::string("0,") + c.text + "\n";
        ReadTableRows(text.data(), text.size(), TableLayout{}, [&](const TableRow& r) {
            EXPECT_EQ(r.Int(1), c.i) << c.text;
            EXPECT_EQ(r.Int64(1), c.i64) << c.text;
            EXPECT_FLOAT_EQ(r.Float(1), c.f) << c.text;
            EXPECT_EQ(r.Int(7), 0) << "a column past the row reads as 0";
        });
    }
}

TEST(TableReader, NarrowFieldsKeepTheLowBitsAndFlagsTestNonZero) {
    const std::string text = "65537,257,-1,0,2\n";
    ReadTableRows(text.data(), text.size(), TableLayout{}, [&](const TableRow& r) {
        // 65537 is 65536 + 1, so 1 is left in 16 bits; in the same way 257 leaves 1 in 8 bits. -1
        // read as an unsigned byte is 255.
        EXPECT_EQ(r.Int16(0), 1);
        EXPECT_EQ(r.Int8(1), 1);
        EXPECT_EQ(r.UInt8(2), 255);
        EXPECT_FALSE(r.Flag(3));
        // The cell holds 2: a flag is true for a value other than 0, not only for 1.
        EXPECT_TRUE(r.Flag(4));
    });
}

TEST(TableReader, TextsAreCutToTheirBufferAndLineMarksBecomeLineFeeds) {
    SetClientCodePage(932);
    const std::string text = "1,one$Rtwo$R$R,abcdef\n";
    ReadTableRows(text.data(), text.size(), TableLayout{}, [&](const TableRow& r) {
        // Each $R becomes one line feed, including the two at the end; the plain Text call leaves
        // the marks as they are.
        EXPECT_EQ(r.TextWithBreaks(1), u"one\ntwo\n\n");
        EXPECT_EQ(r.Text(1), u"one$Rtwo$R$R");
        // The size counts the terminator, so a buffer of 4 leaves room for three characters.
        EXPECT_EQ(r.Text(2, 4), u"abc");
        EXPECT_EQ(r.Text(9), u"");
    });
}

TEST(TableReader, DecodesTextsWithTheCodePageOfTheLoad) {
    // Fallback for loads that name no code page of their own.
    SetClientCodePage(932);
    // "日本" in UTF-8 and in code page 932.
    const std::string utf8 = "1,\xE6\x97\xA5\xE6\x9C\xAC\n";
    const std::string sjis = "1,\x93\xFA\x96\x7B\n";
    // Reads column 1 of the one row with the given code page; 0 means the client code page set
    // above.
    auto first_text = [](const std::string& text, uint32_t code_page) {
        std::u16string out;
        ReadTableRows(text.data(), text.size(), TableLayout{"t", 256, code_page},
                      [&](const TableRow& r) { out = r.Text(1); });
        return out;
    };
    EXPECT_EQ(first_text(utf8, 65001), u"\u65E5\u672C");
    EXPECT_EQ(first_text(sjis, 0), u"\u65E5\u672C");
    EXPECT_EQ(first_text(sjis, 932), u"\u65E5\u672C");
}

TEST(TableReader, MarkIsSkippedOnlyForUtf8Loads) {
    const std::string text = "\xEF\xBB\xBF" "12,a\n";
    for (uint32_t code_page : {65001u, 932u}) {
        const char* t = text.data();
        size_t n = text.size();
        // Moves the pointer and shortens the length past the three mark bytes, but only for 65001.
        // With 932 the mark stays in front of the 12, and the cell reads as 0.
        SkipUtf8Mark(t, n, code_page);
        int32_t key = -1;
        ReadTableRows(t, n, TableLayout{}, [&](const TableRow& r) { key = r.Int(0); });
        EXPECT_EQ(key, code_page == 65001 ? 12 : 0) << code_page;
    }
}

TEST(TableReader, DamagedRowsAreLoggedAndDroppedWhileTheRestLoads) {
    std::vector<std::string> log;
    SetTableLogSink([&](const std::string& line) { log.push_back(line); });
    // With the "2," in front, the row is two bytes over the limit.
    const std::string long_row = "2," + std::string(kMaxTableRowBytes, 'x');
    std::string wide_row = "3";
    // Eight cells after the first make nine columns, one more than the budget of 8 used below.
    for (int i = 0; i < 8; ++i) wide_row += ",9";
    const std::string text = "1,a\n" + long_row + "\n" + wide_row + "\n4,b\n5,\"unclosed\n";
    // A quote left open loses its field, not the row.
    EXPECT_EQ(Rows(text, 8), (Table{{"1", "a"}, {"4", "b"}, {"5", ""}}));
    // Only the long and the wide row are logged; the open quote is not reported.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("row 2"), std::string::npos);
    EXPECT_NE(log[1].find("too many columns"), std::string::npos);
    // A loader that reads several files names the one being read.
    log.clear();
    {
        // While this object lives, its name replaces the one in the layout. The inner block ends
        // it, so the second read logs npc.csv again.
        const ScopedTableFileName naming("npc2.csv");
        ReadTableRows(wide_row.data(), wide_row.size(), TableLayout{"npc.csv", 8}, [](const TableRow&) {});
    }
    ReadTableRows(wide_row.data(), wide_row.size(), TableLayout{"npc.csv", 8}, [](const TableRow&) {});
    ASSERT_EQ(log.size(), 2u);
    // Searching with rfind from position 0 tests for a prefix: the line has to begin with this
    // text.
    EXPECT_EQ(log[0].rfind("table npc2.csv: row 1 dropped", 0), 0u) << log[0];
    EXPECT_EQ(log[1].rfind("table npc.csv: row 1 dropped", 0), 0u) << log[1];
    // The sink refers to the local log vector, so it must be removed before the test returns, or a
    // later dropped row would write to a destroyed object.
    SetTableLogSink(nullptr);
}

TEST(TableDecl, KeyedTablesKeepTheLastRowOfAKeyAndListsKeepEveryRow) {
    struct Row {
        int32_t id;
        int32_t value;
    };
    const std::string text = "1,10\n2,20\n1,11\n0,5\n";
    // Wraps every row in a filled optional, so what is kept or dropped below is decided by the
    // load helpers alone.
    auto read = [](const TableRow& r) { return std::optional<Row>(Row{r.Int(0), r.Int(1)}); };
    std::map<int32_t, Row> keyed;
    ASSERT_TRUE(LoadKeyedTable(keyed, &Row::id, TableLayout{}, text.data(), text.size(), read));
    ASSERT_NE(FindIntKeyRecord(keyed, 1), nullptr);
    // Id 1 occurs with 10 and then 11: the keyed load keeps 11, and the first-wins load below
    // keeps 10 from the same text.
    EXPECT_EQ(FindIntKeyRecord(keyed, 1)->value, 11);
    EXPECT_EQ(FindIntKeyRecord(keyed, 3), nullptr);
    std::map<int32_t, Row> first;
    LoadKeyedTableFirstWins(first, &Row::id, TableLayout{}, text.data(), text.size(), read);
    EXPECT_EQ(FindIntKeyRecord(first, 1)->value, 10);
    std::vector<Row> list;
    LoadRowList(list, TableLayout{}, text.data(), text.size(), read);
    // The list keeps both rows of id 1 and the row with id 0. A search by id then returns the
    // first match, value 10.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(FindRecordInVectorById(list, &Row::id, 1)->value, 10);
    // A second load replaces the rows; one that cannot be read keeps them.
    const std::string reload = "7,70\n";
    ASSERT_TRUE(LoadRowList(list, TableLayout{}, reload.data(), reload.size(), read));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 7);
    // Null data with size 0 makes the load fail before the list is touched, so the reloaded row is
    // still there.
    EXPECT_FALSE(LoadRowList(list, TableLayout{}, nullptr, 0, read));
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
