#pragma once
// CCSVParser: csv text held in memory (normally the read buffer). LoadText
// indexes the rows once; SplitRow then cuts any row into columns on demand.
// The parser does not own the text: it must stay in place while rows are split.
//
// Rows are runs of bytes between CR/LF characters; runs of line breaks are
// skipped and a row whose first byte is '#' is a comment. Splitting works on
// bytes and never decodes a code page (no trail byte of code page 932 is a
// comma, a double quote, '#', CR or LF).
#include <cstddef>
#include <cstdint>
#include <vector>

class CCSVParser {
public:
    // Column offsets are 16-bit, so a row holds at most this many bytes.
    static constexpr size_t kMaxRowLength = 65534;

    CCSVParser();
    CCSVParser(const CCSVParser&) = delete;
    CCSVParser& operator=(const CCSVParser&) = delete;
    virtual ~CCSVParser();

    // Indexes the rows of length bytes of text (no terminator needed). False
    // when no row was found; the previous rows are then left as they were.
    bool LoadText(const char* text, size_t length);
    // Makes the offset array hold at least n entries.
    void ReserveColumns(int32_t n);
    // Cuts row number row (0-based) into columns at the separator, outside
    // double quotes. With strip_quotes every double quote is dropped and a
    // field that held one starts one byte later (a quoted field reads as the
    // text between its quotes). False when row is out of range, or when the
    // row is longer than kMaxRowLength (the columns are then empty).
    bool SplitRow(int32_t row, bool strip_quotes, char separator);
    // Column k of the last split row, zero-terminated; an empty string when k
    // is out of range.
    const char* GetColumn(int32_t k) const;
    // Column k read as a decimal number: leading blanks, an optional sign,
    // then digits up to the first other character; 0 without digits or
    // past the last column.
    int32_t GetInt(int32_t k) const;
    // Column k's text (the shared empty text past the last column); valid
    // until the next split or load.
    const char* GetText(int32_t k) const { return GetColumn(k); }

    int32_t RowCount() const { return row_count_; }
    // Bytes of row number row (0-based), 0 when out of range.
    uint32_t RowLength(int32_t row) const {
        return (row < 0 || row >= row_count_) ? 0 : rows_[static_cast<size_t>(row)].length;
    }
    int32_t ColumnCount() const { return column_count_; }
    int32_t ColumnCapacity() const { return static_cast<int32_t>(offsets_.size()); }

private:
    struct Row {
        const char* text;
        uint32_t length;
    };

    void AddOffset(size_t offset);

    std::vector<char> row_copy_;
    int32_t column_count_ = 0;
    std::vector<uint16_t> offsets_;  // one per column, plus one past the last
    size_t offset_count_ = 0;
    std::vector<Row> rows_;
    int32_t row_count_ = 0;
};
