#pragma once
// Talk lines as the server sends them, after a two-byte head: UTF-16 text
// (little-endian units) cut into records at each 0xFFFF unit. Each record,
// the last one too (even when empty), is handed to `take` in order; an odd
// trailing byte is dropped.
#include <cstddef>
#include <cstdint>
#include <string>

template <typename TakeRecord>
void ForEachTalkRecord(const uint8_t* data, size_t size, TakeRecord take) {
    std::u16string text;
    for (size_t i = 2; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0xFFFF) {
            take(text);
            text.clear();
        } else {
            text.push_back(unit);
        }
    }
    take(text);
}
