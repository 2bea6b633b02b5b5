/*
 * Indexes the rows of a text held elsewhere and cuts one row at a time into columns. LoadText
 * stores a pointer and a length for each row that is not a comment; SplitRow copies the chosen row
 * into row_copy_, ends the columns there with zero bytes and notes their starts in offsets_.
 * GetColumn and GetInt read that copy, so they show the last row split, and the next split
 * overwrites it.
 */
#include "core/csv/csv_parser.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kInitialRows = 128;
constexpr size_t kInitialColumns = 32;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

CCSVParser::CCSVParser() = default;

CCSVParser::~CCSVParser() = default;

bool CCSVParser::LoadText(const char* text, size_t length) {
    if (rows_.capacity() == 0) rows_.reserve(kInitialRows);
    if (offsets_.empty()) offsets_.resize(kInitialColumns);
    if (text == nullptr) return false;
    bool found = false;
    size_t pos = 0;
    while (true) {
        while (pos < length && IsLineBreak(text[pos])) ++pos;
        if (pos >= length) break;
        const size_t start = pos;
        while (pos < length && !IsLineBreak(text[pos])) ++pos;
        if (text[start] == '#') continue;
        // Clearing waits for the first row found, which is how a text without rows leaves the old
        // index alone.
        if (!found) {
            rows_.clear();
            found = true;
        }
        // A row longer than 32 bits can be indexed but never split.
        const size_t row_length = std::min<size_t>(pos - start, std::numeric_limits<uint32_t>::max());
        rows_.push_back(Row{text + start, static_cast<uint32_t>(row_length)});
    }
    if (!found) return false;
    if (rows_.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        rows_.resize(static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    }
    row_count_ = static_cast<int32_t>(rows_.size());
    return true;
}

void CCSVParser::ReserveColumns(int32_t n) {
    if (n <= 0 || offsets_.size() >= static_cast<size_t>(n)) return;
    // assign also zeroes the offsets of the last split, so reserve before SplitRow, not between it
    // and GetColumn.
    offsets_.assign(static_cast<size_t>(n), 0);
}

void CCSVParser::AddOffset(size_t offset) {
    // A row wider than the reserved columns grows the array instead of
    // losing its last columns.
    if (offset_count_ >= offsets_.size()) offsets_.resize(std::max<size_t>(offsets_.size() * 2, kInitialColumns));
    // The cast loses nothing: SplitRow refuses rows over 65534 bytes, so the largest offset,
    // length + 1, is 65535.
    offsets_[offset_count_++] = static_cast<uint16_t>(offset);
}

bool CCSVParser::SplitRow(int32_t row, bool strip_quotes, char separator) {
    // An out-of-range row returns before the reset below, so the columns of the previous split
    // stay readable.
    if (row < 0 || row >= row_count_) return false;
    column_count_ = 0;
    offset_count_ = 0;
    const Row& r = rows_[static_cast<size_t>(row)];
    const size_t length = r.length;
    if (length > kMaxRowLength) return false;

    // The row, the closing separator and a zero byte that ends the last
    // column even when the row's quotes are unbalanced.
    if (row_copy_.size() < length + 2) row_copy_.resize(2 * length + 2);
    char* copy = row_copy_.data();
    std::memcpy(copy, r.text, length);
    copy[length] = separator;
    copy[length + 1] = 0;

    bool in_quotes = false;
    bool field_start = true;
    bool field_quoted = false;
    // i runs up to length itself so that the closing separator ends the last column like the
    // others. With strip_quotes, a,"b,c",d gets the starts 0, 2 and 8; the quotes at 2 and 6
    // become zero bytes and start 2 moves to 3, which reads b,c.
    for (size_t i = 0; i <= length; ++i) {
        if (field_start) {
            // Moves the finished field's start past its first byte; this must come before
            // AddOffset, while that field is still the last entry.
            if (field_quoted && strip_quotes) ++offsets_[offset_count_ - 1];
            field_quoted = false;
            AddOffset(i);
            field_start = false;
        }
        const char c = copy[i];
        if (c == '"') {
            in_quotes = !in_quotes;
            field_quoted = true;
            if (strip_quotes) copy[i] = 0;
        } else if (!in_quotes && c == separator) {
            copy[i] = 0;
            field_start = true;
        }
    }
    column_count_ = static_cast<int32_t>(offset_count_);
    if (field_start) {
        if (field_quoted && strip_quotes) ++offsets_[offset_count_ - 1];
        AddOffset(length + 1);
    } else {
        // Unbalanced quote: the last column ends where the row does.
        copy[length] = 0;
    }
    return true;
}

const char* CCSVParser::GetColumn(int32_t k) const {
    if (k < 0 || k >= column_count_) return "";
    return row_copy_.data() + offsets_[static_cast<size_t>(k)];
}

int32_t CCSVParser::GetInt(int32_t k) const {
    const char* p = GetColumn(k);
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The limit is one above INT32_MAX so that -2147483648 can still be reached; a positive
        // value is cut to 2147483647 below.
        if (value > 0x80000000LL) value = 0x80000000LL;  // saturate instead of overflowing
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}
