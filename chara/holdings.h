#pragma once
// The own player's holdings block: 32 counter words the server fills (loads,
// points, chips and the like); the shops show sums of them. Least version:
// words only, set through SetWord; the counter setters come with the
// handlers that fill them.
#include <array>
#include <cstdint>

class HoldingsBlock {
public:
    static constexpr int32_t kWords = 32;
    int32_t Word(int32_t index) const {
        return index >= 0 && index < kWords ? words_[static_cast<size_t>(index)] : 0;
    }
    void SetWord(int32_t index, int32_t value) {
        if (index >= 0 && index < kWords) words_[static_cast<size_t>(index)] = value;
    }
    // The sum of words first..last (inclusive), without overflow.
    int64_t Sum(int32_t first, int32_t last) const {
        int64_t sum = 0;
        for (int32_t i = first; i <= last; ++i) sum += Word(i);
        return sum;
    }
    void Clear() { words_.fill(0); }

private:
    std::array<int32_t, kWords> words_{};
};
