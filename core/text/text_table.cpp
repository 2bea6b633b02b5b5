#include "core/text/text_table.h"

#include <cstdarg>
#include <cstdio>

// Parsing the table's csv form comes with the text module; until then a
// buffer yields no table and every lookup answers an empty text.
bool CTextTable::Load(const uint8_t*, size_t) { return false; }

void CTextTable::Clear() { texts_.clear(); }

std::u16string CTextTable::Find(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? std::u16string() : it->second;
}

CTextTable& GetTextTable() {
    static CTextTable table;
    return table;
}

std::u16string LookupTextF(const char* keyFormat, ...) {
    char key[256];
    va_list args;
    va_start(args, keyFormat);
    int n = std::vsnprintf(key, sizeof key, keyFormat, args);
    va_end(args);
    if (n < 0) return {};
    return GetTextTable().Find(key);
}
