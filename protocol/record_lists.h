#pragma once
// Counted lists of a received record copied out for the services that take
// them: into a fixed array (entries past the list read zero, a longer list
// is cut) or into a vector.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

template <class T, size_t N, class S>
std::array<T, N> PaddedList(const S& list) {
    std::array<T, N> out{};
    const size_t n = std::min(static_cast<size_t>(std::max(list.count, int32_t{0})), N);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<T>(list[static_cast<int32_t>(i)]);
    return out;
}

template <class T, class S>
std::vector<T> ListVector(const S& list, size_t max = SIZE_MAX) {
    std::vector<T> out;
    const size_t n = std::min(static_cast<size_t>(std::max(list.count, int32_t{0})), max);
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<T>(list[static_cast<int32_t>(i)]));
    return out;
}

// Whether every parallel list of a record holds at least `n` elements; a
// shorter one is logged under `what` and the record is to be dropped.
bool ListsCover(int32_t n, std::initializer_list<int32_t> counts, const char* what);
