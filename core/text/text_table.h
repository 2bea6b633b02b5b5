#pragma once
// The text table "strtable.csv": every visible text of the client is looked
// up by key; an absent key yields an empty text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CTextTable {
public:
    // Reads the table from a buffer in the client code page. False when the
    // buffer holds no table.
    bool Load(const uint8_t* data, size_t size);
    void Clear();
    // The text of a key, or an empty text.
    std::u16string Find(const std::string& key) const;
    bool IsEmpty() const { return texts_.empty(); }

private:
    std::map<std::string, std::u16string> texts_;
};

CTextTable& GetTextTable();

// The text of a key made with printf-style arguments (at most 255 bytes).
std::u16string LookupTextF(const char* keyFormat, ...);
