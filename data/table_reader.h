#pragma once
// The shared reader of the game's csv tables. Every table container declares
// its row layout (a TableLayout and a row reader) and hands the file text to
// ReadTableRows, which indexes the rows with the engine's CCSVParser, refuses
// rows outside the format and calls the row reader once per data row.
//
// Format of a table file: rows are runs of bytes between CR/LF characters, a
// row whose first byte is '#' is a comment, there is no heading row, fields
// are separated by ',' and a field that begins with '"' runs to the next '"'
// (the quotes are dropped). A column the row does not reach reads as "".
// Numbers follow C atoi/atof; texts are converted from the table's code page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CCSVParser;

// A row longer than this many bytes is outside the format (column offsets
// are 16-bit in the table format) and is dropped.
inline constexpr size_t kMaxTableRowBytes = 32767;
// Usual size of a text column's conversion buffer, terminator included.
inline constexpr size_t kTableTextChars = 256;
inline constexpr uint32_t kCodePageUtf8Table = 65001;

struct TableLayout {
    const char* file = "";        // for the log lines of dropped rows
    int32_t columnBudget = 256;   // a row must have fewer columns than this
    uint32_t codePage = 0;        // texts are decoded with it; 0: the client code page
};

// One split data row.
class TableRow {
public:
    TableRow(const CCSVParser& parser, int32_t index, uint32_t codePage);

    // Position among the data rows of the file, from 0.
    int32_t Index() const { return index_; }
    int32_t ColumnCount() const;
    // The column's bytes, "" past the last column.
    const char* Raw(int32_t k) const;
    int32_t Int(int32_t k) const;
    int16_t Int16(int32_t k) const { return static_cast<int16_t>(Int(k)); }
    int8_t Int8(int32_t k) const { return static_cast<int8_t>(Int(k)); }
    uint8_t UInt8(int32_t k) const { return static_cast<uint8_t>(Int(k)); }
    int64_t Int64(int32_t k) const;
    float Float(int32_t k) const;
    // 1 when the column's number is not 0.
    bool Flag(int32_t k) const { return Int(k) != 0; }
    // The column decoded into a buffer of bufferChars wide characters: at
    // most bufferChars - 1 characters are kept.
    std::u16string Text(int32_t k, size_t bufferChars = kTableTextChars) const;
    // The same with every "$R" turned into a line feed.
    std::u16string TextWithBreaks(int32_t k, size_t bufferChars = kTableTextChars) const;
    // The column's bytes unchanged.
    std::string Narrow(int32_t k) const { return Raw(k); }

private:
    const CCSVParser& parser_;
    int32_t index_;
    uint32_t codePage_;
};

using TableRowReader = std::function<void(const TableRow&)>;

// Reads every row of size bytes of text; false when the text holds no data
// row (nothing is handed over then). A row longer than kMaxTableRowBytes or
// with as many columns as the budget is logged and dropped; the rest loads.
bool ReadTableRows(const char* text, size_t size, const TableLayout& layout, const TableRowReader& reader);

// Advances past a UTF-8 byte-order mark when codePage is 65001 (the rule of
// the loads that take a code page).
void SkipUtf8Mark(const char*& text, size_t& size, uint32_t codePage);
// The code page the texts of such a load are decoded with.
uint32_t TableTextCodePage(uint32_t codePage);

// Replaces every "$R" with a line feed.
void ReplaceLineMarks(std::u16string& text);
// The decimal conversions of the C runtime, on narrow and wide text.
int32_t TableAtoi(const char* text);
int32_t TableAtoiWide(const std::u16string& text);

// Receives the lines of dropped rows (the client log by default).
using TableLogSink = std::function<void(const std::string& line)>;
void SetTableLogSink(TableLogSink sink);

// Names the file being read in the lines of dropped rows on this thread, in
// place of the layout's file name, while it lives: one loader reads several
// files ("item2.csv", "npc2.csv", the picture files).
class ScopedTableFileName {
public:
    explicit ScopedTableFileName(const char* file);
    ~ScopedTableFileName();
    ScopedTableFileName(const ScopedTableFileName&) = delete;
    ScopedTableFileName& operator=(const ScopedTableFileName&) = delete;

private:
    const char* previous_;
};

// ---- text helpers of the table readers ----
// The text cut to at most limit characters.
inline std::u16string CutTableText(std::u16string text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}
// Equal texts, ASCII letters compared without case.
inline bool EqualsIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
    const auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}
