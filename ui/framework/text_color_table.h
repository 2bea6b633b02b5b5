#pragma once
// The client's named text colours: popup items, list boxes and money amounts
// pick their colour by a small index into this constant table.
#include <array>
#include <cstdint>

struct TextColorRecord {
    int32_t index;
    uint32_t colour;  // ARGB
};

inline constexpr int32_t kTextColorCount = 108;

// Record i holds index i; a record with index -1 closes the table.
extern const std::array<TextColorRecord, kTextColorCount + 1> TextColorTable;

// The colour of an index; white outside 0..107.
uint32_t GetTextColor(int32_t index);

// The colour that shows an amount's size (ten steps by powers of ten).
uint32_t GetAmountColor(int64_t amount);
