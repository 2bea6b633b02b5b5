#pragma once
// Feeds a table's csv text to its loader and expects the load to succeed, and
// builds csv rows of many columns.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace data_test {

template <typename Load>
void Feed(Load load, const std::string& text) {
    ASSERT_TRUE(load(text.data(), text.size()));
}

// A csv row of `columns` cells, empty but for the given (column, text) pairs.
inline std::string Row(std::initializer_list<std::pair<int, std::string>> set, int columns) {
    std::vector<std::string> c(columns);
    for (const auto& [k, v] : set) c[k] = v;
    std::string row;
    for (int k = 0; k < columns; ++k) row += (k ? "," : "") + c[k];
    return row + "\n";
}

}  // namespace data_test
