#pragma once
// The stall set-up window as far as the number edits of its rows reach it:
// whether it is open, and the row whose price edit was left. The window
// itself is not built yet: a window marked open keeps the rows it was
// handed. Main thread only.
#include <cstdint>
#include <vector>

struct RowEditTaken {
    int32_t row = 0;
    uint32_t key = 0;
    friend bool operator==(const RowEditTaken&, const RowEditTaken&) = default;
};

class CStallWnd {
public:
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kPriceEditFirst = 1606;
    static CStallWnd& Instance();
    bool IsOpen() const { return open; }
    // Rows above 9 are ignored.
    void TakeRowPrice(int32_t row, uint32_t key);

    bool open = false;
    std::vector<RowEditTaken> taken;
};
