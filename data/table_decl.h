#pragma once
// Declarative table loads: a table is its TableLayout plus a row reader that
// turns one split row into a record (or refuses it); these helpers run the
// shared reader and store the records the way the container keeps them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "data/table_reader.h"

// The row stored under the key, or null: one lower-bound search of the map.
template <typename Map>
const typename Map::mapped_type* FindIntKeyRecord(const Map& map, typename Map::key_type key) {
    auto it = map.lower_bound(key);
    return (it != map.end() && it->first == key) ? &it->second : nullptr;
}

// The first record in file order whose field equals the id, or null.
template <typename Row, typename Field, typename Id>
const Row* FindRecordInVectorById(const std::vector<Row>& rows, Field Row::*field, Id id) {
    for (const Row& row : rows) {
        if (row.*field == id) return &row;
    }
    return nullptr;
}

// Insert-or-assign under the record's key: a later row with the same key
// replaces the earlier one.
template <typename Key, typename Row, typename Read>
bool LoadKeyedTable(std::map<Key, Row>& map, Key Row::*key, const TableLayout& layout, const char* text, size_t size,
                    Read read) {
    return ReadTableRows(text, size, layout, [&](const TableRow& r) {
        std::optional<Row> row = read(r);
        if (row) map.insert_or_assign((*row).*key, std::move(*row));
    });
}

// The same, but the first row of a key stays and later ones are dropped.
template <typename Key, typename Row, typename Read>
bool LoadKeyedTableFirstWins(std::map<Key, Row>& map, Key Row::*key, const TableLayout& layout, const char* text,
                             size_t size, Read read) {
    return ReadTableRows(text, size, layout, [&](const TableRow& r) {
        std::optional<Row> row = read(r);
        if (row) map.emplace((*row).*key, std::move(*row));
    });
}

// Every record in file order. The table's rows replace those of an earlier
// load (a table read twice must not hold its rows twice); a table that cannot
// be read leaves the rows as they were.
template <typename Container, typename Read>
bool LoadRowList(Container& rows, const TableLayout& layout, const char* text, size_t size, Read read) {
    Container loaded;
    const bool ok = ReadTableRows(text, size, layout, [&](const TableRow& r) {
        auto row = read(r);
        if (row) loaded.push_back(std::move(*row));
    });
    if (ok) rows = std::move(loaded);
    return ok;
}

// Reads count integers from the columns first, first + step, ...
template <typename T, size_t N>
void ReadIntColumns(const TableRow& r, T (&out)[N], int32_t first, int32_t step = 1) {
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<T>(r.Int(first + static_cast<int32_t>(i) * step));
}
