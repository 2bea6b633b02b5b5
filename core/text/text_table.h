#pragma once
// The text table "strtable.csv": every visible text of the client is looked
// up by a narrow key and answered with a wide text; an absent key yields an
// empty text, so a missing text never stops a window from opening.
//
// Keys are built with printf rules from a format and arguments; the format
// must come from the code, never from a table text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GNUC__)
#define VYR_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VYR_PRINTF_FORMAT(fmt, args)
#endif

class CTextTable {
public:
    // Longest text kept (a longer one is cut).
    static constexpr size_t kMaxTextLength = 1023;
    // Formatted keys hold at most kKeyBufferSize - 1 bytes.
    static constexpr size_t kKeyBufferSize = 256;

    // Empties the table and fills it from csv text in the client code page:
    // column 0 the key, column 1 the text between its first two double
    // quotes, "$r" a line feed, "$$" a dollar sign, any other "$x" dropped.
    // The first row of a key wins. False when the text has no row or a row
    // cannot be split; the rows before it stay loaded.
    bool Load(const uint8_t* data, size_t size);
    bool Load(const char* data, size_t size);
    void Clear();

    // The text of an exact key, or null. The pointer stays valid until the
    // table is cleared or loaded again.
    const std::u16string* Find(std::string_view key) const;
    // The text of the key formatted with printf rules, or null.
    const std::u16string* FindF(const char* format, ...) const VYR_PRINTF_FORMAT(2, 3);

    bool IsEmpty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        uint32_t key_offset;  // in keys_
        uint32_t key_length;
        std::u16string text;
    };

    // A split row waiting to be added: its key, the key's hash and its text.
    struct PendingRow {
        std::string key;
        uint64_t hash = 0;
        size_t length = 0;
        char16_t text[kMaxTextLength];
    };

    static uint64_t Hash(std::string_view key);
    // Adds a row's key with its text unless the key is present. False when
    // the reserved room is used up.
    bool AddRow(const PendingRow& row);
    // The entry of a key, or null; `hash` is Hash(key).
    const Entry* FindEntry(std::string_view key, uint64_t hash) const;
    // Adds the key (hash: Hash(key)) unless present; the text of a new entry
    // is left empty. Null when the reserved room is used up.
    Entry* AddKey(std::string_view key, uint64_t hash, bool* added);
    std::string_view KeyOf(const Entry& e) const { return {keys_.data() + e.key_offset, e.key_length}; }

    // Entries in row order, reserved for every row before a load fills them,
    // so their texts never move; the keys lie back to back in one string;
    // slots_ is an open-addressing index over the entries (the upper half of
    // a slot the hash's upper 32 bits, the lower half the entry number plus
    // one, 0 for an empty slot), at most half full.
    std::vector<Entry> entries_;
    std::string keys_;
    std::vector<uint64_t> slots_;
};

// The table of the client.
CTextTable& GetTextTable();

// The text of a formatted key in the client's table, or a shared empty text;
// the reference points into the table (nothing is copied).
const std::u16string& LookupTextF(const char* format, ...) VYR_PRINTF_FORMAT(1, 2);
// The same lookup copied into destination, which holds capacity characters
// with the terminator; the text is cut to fit. An absent key stores an empty
// text. Returns destination.
char16_t* LookupTextCopyF(char16_t* destination, size_t capacity, const char* format, ...)
    VYR_PRINTF_FORMAT(3, 4);
