#include "core/text/text_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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
// escapes applied, into out (room for kMaxTextLength units); returns its
// length.
size_t UnquoteText(std::u16string_view column, char16_t* out) {
    size_t i = column.find(u'"');
    if (i == std::u16string_view::npos) return 0;
    size_t n = 0;
    for (++i; i < column.size() && column[i] != u'"' && n < CTextTable::kMaxTextLength; ++i) {
        if (column[i] != u'$') {
            out[n++] = column[i];
            continue;
        }
        if (i + 1 >= column.size() || column[i + 1] == u'"') continue;
        ++i;
        if (column[i] == u'r') {
            out[n++] = u'\n';
        } else if (column[i] == u'$') {
            out[n++] = u'$';
        }
    }
    return n;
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
    // A reload keeps the storage of the last load.
    entries_.clear();
    keys_.clear();
    slots_.clear();
    CCSVParser parser;
    if (!parser.LoadText(data, size)) return false;
    parser.ReserveColumns(kColumns);
    const size_t rows = static_cast<size_t>(parser.RowCount());
    entries_.reserve(rows);
    size_t slots = 16;
    while (slots < 2 * rows) slots *= 2;
    slots_.assign(slots, 0);
    auto widener = std::make_unique<ColumnWidener>();
    // Each row is added while the next one is split and converted, so the
    // index slot fetched for it has arrived by then. The first row of a key
    // wins: rows are added in order.
    PendingRow pending[2];
    PendingRow* waiting = nullptr;
    for (int32_t row = 0; row < parser.RowCount(); ++row) {
        const bool split = parser.SplitRow(row, false, ',');
        if (!split) {
            if (waiting != nullptr) AddRow(*waiting);
            return false;
        }
        PendingRow& current = pending[row & 1];
        const std::string_view key = parser.GetColumn(0);
        current.hash = Hash(key);
        __builtin_prefetch(&slots_[current.hash & (slots_.size() - 1)]);
        current.key.assign(key);
        current.length = UnquoteText(widener->Widen(parser.GetColumn(1)), current.text);
        if (waiting != nullptr && !AddRow(*waiting)) return false;
        waiting = &current;
    }
    return waiting == nullptr || AddRow(*waiting);
}

bool CTextTable::AddRow(const PendingRow& row) {
    bool added = false;
    Entry* entry = AddKey(row.key, row.hash, &added);
    if (entry == nullptr) return false;
    if (added) entry->text.assign(row.text, row.length);
    return true;
}

void CTextTable::Clear() {
    entries_ = {};
    keys_ = {};
    slots_ = {};
}

// Keys are short: eight bytes at a time through a multiply-xorshift mix.
uint64_t CTextTable::Hash(std::string_view key) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, key.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, key.data() + i, key.size() - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

const CTextTable::Entry* CTextTable::FindEntry(std::string_view key, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    // The index is at most half full, so an empty slot ends every probe.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == 0) return nullptr;
        if (static_cast<uint32_t>(slot >> 32) != tag) continue;
        const Entry& e = entries_[static_cast<uint32_t>(slot) - 1];
        if (KeyOf(e) == key) return &e;
    }
}

CTextTable::Entry* CTextTable::AddKey(std::string_view key, uint64_t hash, bool* added) {
    *added = false;
    if (const Entry* e = FindEntry(key, hash)) return const_cast<Entry*>(e);
    // Load reserved an entry for every row and twice as many slots.
    if (entries_.size() >= entries_.capacity() || 2 * (entries_.size() + 1) > slots_.size()) return nullptr;
    if (keys_.size() + key.size() > UINT32_MAX) return nullptr;
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    entries_.push_back({static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), {}});
    keys_.append(key);
    slots_[i] = (hash >> 32 << 32) | static_cast<uint64_t>(entries_.size());
    *added = true;
    return &entries_.back();
}

const std::u16string* CTextTable::Find(std::string_view key) const {
    const Entry* e = FindEntry(key, Hash(key));
    return e == nullptr ? nullptr : &e->text;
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
