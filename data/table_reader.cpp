/*
 * Turns the bytes of a csv table into typed column values. ReadTableRows indexes the text with a
 * CCSVParser, splits one row at a time and hands the row reader a TableRow. That object only
 * borrows the parser, so it shows the row split last and must not be kept after the callback.
 * Integers go through one wrapping decimal parser, texts through the layout's code page. Lines
 * about dropped rows go to a process-wide sink behind a mutex, or to the client log while no sink
 * is set.
 */
#include "data/table_reader.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/csv/csv_parser.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "platform/text/code_page.h"

namespace {

// Reads the optional blanks, sign and digits as atoi does; digits beyond the
// range wrap instead of overflowing.
template <typename Unsigned, typename Char>
Unsigned ParseDecimal(const Char* text) {
    // A null text and a text without leading digits both give 0, so callers cannot tell them from
    // a real 0.
    if (text == nullptr) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');
    // Unsigned arithmetic keeps overflow defined: "4294967295" read through uint32_t becomes -1
    // once TableAtoi casts it.
    Unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<Unsigned>(*text - '0');
    return negative ? static_cast<Unsigned>(0u - value) : value;
}

// Code pages whose bytes below 0x80 are ASCII; a text made only of such bytes
// widens byte by byte without a converter.
bool IsAsciiCompatible(uint32_t codePage) {
    return codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           (codePage >= 1250 && codePage <= 1258) || codePage == kCodePageUtf8Table;
}

// Leaves out untouched when it returns false, so Text can fall back to the converter for the whole
// string.
bool WidenAscii(const char* raw, uint32_t codePage, std::u16string& out) {
    if (!IsAsciiCompatible(codePage)) return false;
    const size_t length = std::strlen(raw);
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(raw[i]) >= 0x80) return false;
    }
    out.assign(raw, raw + length);
    return true;
}

TableLogSink& LogSink() {
    static TableLogSink sink;
    return sink;
}

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

// The file a loader reads on this thread, when it names one.
thread_local const char* tCurrentFile = nullptr;

// Rows are counted from 1 in the log line, while the index passed in starts at 0.
void LogDropped(const TableLayout& layout, int32_t row, const char* why) {
    const char* file = tCurrentFile != nullptr ? tCurrentFile : layout.file;
    std::string line = std::string("table ") + file + ": row " + std::to_string(row + 1) + " dropped (" + why + ")";
    TableLogSink sink;
    {
        // The sink is copied under the lock and called after it is released; a sink that calls
        // SetTableLogSink would otherwise lock the same non-recursive mutex twice.
        std::lock_guard<std::mutex> lock(LogMutex());
        sink = LogSink();
    }
    if (sink) {
        sink(line);
    } else {
        WriteClientLogF(1, 0, "%s\n", line.c_str());
    }
}

}  // namespace

TableRow::TableRow(const CCSVParser& parser, int32_t index, uint32_t codePage)
    : parser_(parser), index_(index), codePage_(codePage) {}

int32_t TableRow::ColumnCount() const { return parser_.ColumnCount(); }

const char* TableRow::Raw(int32_t k) const { return parser_.GetColumn(k); }

int32_t TableRow::Int(int32_t k) const { return TableAtoi(Raw(k)); }

int64_t TableRow::Int64(int32_t k) const { return static_cast<int64_t>(ParseDecimal<uint64_t>(Raw(k))); }

float TableRow::Float(int32_t k) const { return static_cast<float>(std::atof(Raw(k))); }

std::u16string TableRow::Text(int32_t k, size_t bufferChars) const {
    const char* raw = Raw(k);
    // Below 2 there is no room for a character beside the terminator, and at 0 the bufferChars - 1
    // further down would wrap.
    if (*raw == 0 || bufferChars < 2) return {};
    const uint32_t page = TableTextCodePage(codePage_);
    platform::WideText wide;
    if (!WidenAscii(raw, page, wide.text)) wide = platform::MultiByteToWide(page, raw);
    if (wide.text.size() > bufferChars - 1) wide.text.resize(bufferChars - 1);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(wide.text);
}

std::u16string TableRow::TextWithBreaks(int32_t k, size_t bufferChars) const {
    // The length limit applies before the marks are replaced, so each "$R" uses up two characters
    // of it.
    std::u16string text = Text(k, bufferChars);
    ReplaceLineMarks(text);
    return text;
}

bool ReadTableRows(const char* text, size_t size, const TableLayout& layout, const TableRowReader& reader) {
    CCSVParser parser;
    if (!parser.LoadText(text, size)) return false;
    parser.ReserveColumns(layout.columnBudget);
    // A dropped row still uses up its index, so the Index() values a reader sees can have gaps.
    for (int32_t i = 0; i < parser.RowCount(); ++i) {
        // Column offsets of the table format are 16-bit signed values.
        if (parser.RowLength(i) > kMaxTableRowBytes) {
            LogDropped(layout, i, "row too long");
            continue;
        }
        if (!parser.SplitRow(i, true, ',')) {
            LogDropped(layout, i, "row cannot be split");
            continue;
        }
        // Reaching the budget is already too many: a budget of 64 accepts at most 63 columns.
        if (parser.ColumnCount() >= layout.columnBudget) {
            LogDropped(layout, i, "too many columns");
            continue;
        }
        reader(TableRow(parser, i, layout.codePage));
    }
    // True even when every row was dropped; false is kept for a text the parser does not load.
    return true;
}

void SkipUtf8Mark(const char*& text, size_t& size, uint32_t codePage) {
    if (codePage != kCodePageUtf8Table || text == nullptr || size < 3) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text += 3;
        size -= 3;
    }
}

uint32_t TableTextCodePage(uint32_t codePage) { return codePage == 0 ? GetClientCodePage() : codePage; }

void ReplaceLineMarks(std::u16string& text) {
    for (size_t pos = text.find(u"$R"); pos != std::u16string::npos; pos = text.find(u"$R", pos + 1)) {
        text.replace(pos, 2, u"\n");
    }
}

int32_t TableAtoi(const char* text) { return static_cast<int32_t>(ParseDecimal<uint32_t>(text)); }

int32_t TableAtoiWide(const std::u16string& text) { return static_cast<int32_t>(ParseDecimal<uint32_t>(text.c_str())); }

void SetTableLogSink(TableLogSink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    // Passing an empty function brings back the client log.
    LogSink() = std::move(sink);
}

// Stores the pointer, not the text, so the name must outlive this object. Keeping the previous
// name lets scopes nest.
ScopedTableFileName::ScopedTableFileName(const char* file) : previous_(tCurrentFile) { tCurrentFile = file; }

ScopedTableFileName::~ScopedTableFileName() { tCurrentFile = previous_; }
