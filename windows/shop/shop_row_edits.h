#pragma once
// The NPC shop's buy and sell windows and the stall window, as far as the
// number edits of their rows reach them: whether each is open, and the row
// whose edit was left. The windows themselves are not built yet: a window
// marked open keeps the rows it was handed. Main thread only.
#include <cstdint>
#include <vector>

struct RowEditTaken {
    int32_t row = 0;
    uint32_t key = 0;
    friend bool operator==(const RowEditTaken&, const RowEditTaken&) = default;
};

class CShopRowWindow {
public:
    static constexpr int32_t kRows = 10;
    bool IsOpen() const { return open; }
    // Rows above 9 are ignored.
    void Take(int32_t row, uint32_t key);

    bool open = false;
    std::vector<RowEditTaken> taken;
};

class CShopBuyWnd : public CShopRowWindow {
public:
    static CShopBuyWnd& Instance();
    void TakeRowCount(int32_t row, uint32_t key) { Take(row, key); }
};

class CShopSellWnd : public CShopRowWindow {
public:
    static CShopSellWnd& Instance();
    void TakeRowCount(int32_t row, uint32_t key) { Take(row, key); }
};

class CStallWnd : public CShopRowWindow {
public:
    static CStallWnd& Instance();
    void TakeRowPrice(int32_t row, uint32_t key) { Take(row, key); }
};
