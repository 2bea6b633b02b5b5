#include "core/text/text_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "core/csv/csv_parser.h"
#include "core/fs/code_page.h"

namespace {

constexpr int32_t kColumns = 3;

const std::u16string& EmptyText() {
    static const std::u16string empty;
    return empty;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Widens a column with the client code page into reusable storage, cut to
// the longest text.
class ColumnWidener {
public:
    std::u16string_view Widen(const char* column) {
        const int n = ClientCodePageToWide(column, buffer_, static_cast<int>(std::size(buffer_)));
        if (n > 0) return std::u16string_view(buffer_, static_cast<size_t>(n - 1));
        const int needed = ClientCodePageToWide(column, nullptr, 0);
        if (needed <= 0) return {};
        whole_.resize(static_cast<size_t>(needed));
        if (ClientCodePageToWide(column, whole_.data(), needed) <= 0) return {};
        size_t length = CTextTable::kMaxTextLength;
        if (IsHighSurrogate(whole_[length - 1])) --length;  // keep no half of a pair
        return std::u16string_view(whole_.data(), length);
    }

private:
    char16_t buffer_[CTextTable::kMaxTextLength + 1];
    std::vector<char16_t> whole_;
};

// The text between the first double quote and the next one, with the dollar
// escapes applied.
std::u16string UnquoteText(std::u16string_view column) {
    std::u16string text;
    size_t i = column.find(u'"');
    if (i == std::u16string_view::npos) return text;
    text.reserve(column.size() - i);
    for (++i; i < column.size() && column[i] != u'"'; ++i) {
        if (column[i] != u'$') {
            text.push_back(column[i]);
            continue;
        }
        if (i + 1 >= column.size() || column[i + 1] == u'"') continue;
        ++i;
        if (column[i] == u'r') {
            text.push_back(u'\n');
        } else if (column[i] == u'$') {
            text.push_back(u'$');
        }
    }
    return text;
}

// False when the formatted key does not fit the key buffer.
bool FormatKey(char (&key)[CTextTable::kKeyBufferSize], const char* format, va_list args) {
    if (format == nullptr) return false;
    const int n = std::vsnprintf(key, sizeof key, format, args);
    return n >= 0 && static_cast<size_t>(n) < sizeof key;
}

const std::u16string* FindV(const CTextTable& table, const char* format, va_list args) {
    char key[CTextTable::kKeyBufferSize];
    if (!FormatKey(key, format, args)) return nullptr;
    return table.Find(key);
}

}  // namespace

bool CTextTable::Load(const uint8_t* data, size_t size) {
    return Load(reinterpret_cast<const char*>(data), size);
}

bool CTextTable::Load(const char* data, size_t size) {
    Clear();
    CCSVParser parser;
    if (!parser.LoadText(data, size)) return false;
    parser.ReserveColumns(kColumns);
    texts_.reserve(static_cast<size_t>(parser.RowCount()));
    auto widener = std::make_unique<ColumnWidener>();
    for (int32_t row = 0; row < parser.RowCount(); ++row) {
        if (!parser.SplitRow(row, false, ',')) return false;
        // The first row of a key wins: a later one finds it present.
        auto [it, added] = texts_.try_emplace(parser.GetColumn(0));
        if (added) it->second = UnquoteText(widener->Widen(parser.GetColumn(1)));
    }
    return true;
}

void CTextTable::Clear() { texts_.clear(); }

const std::u16string* CTextTable::Find(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

const std::u16string* CTextTable::FindF(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const std::u16string* text = FindV(*this, format, args);
    va_end(args);
    return text;
}

CTextTable& GetTextTable() {
    static CTextTable table;
    return table;
}

const std::u16string& LookupTextF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::u16string* text = FindV(GetTextTable(), format, args);
    va_end(args);
    return text != nullptr ? *text : EmptyText();
}

char16_t* LookupTextCopyF(char16_t* destination, size_t capacity, const char* format, ...) {
    if (destination == nullptr || capacity == 0) return destination;
    va_list args;
    va_start(args, format);
    const std::u16string* text = FindV(GetTextTable(), format, args);
    va_end(args);
    size_t n = text != nullptr ? std::min(text->size(), capacity - 1) : 0;
    if (n > 0 && n < text->size() && IsHighSurrogate((*text)[n - 1])) --n;
    if (n > 0) std::copy_n(text->data(), n, destination);
    destination[n] = 0;
    return destination;
}
