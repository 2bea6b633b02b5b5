#pragma once
// The abyss team ranking: one page of entries as the lobby hands it over,
// and whether its window is open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AbyssRankingEntry {
    std::u16string name;
    std::u16string text;
    uint32_t value = 0;
};

class CAbyssRankingMng {
public:
    static CAbyssRankingMng& GetInstance();
    // A new page: its entries follow (the old page's are dropped); the
    // outstanding request ends.
    void SetPage(int32_t page);
    // Asks for the page through `send` unless a request is outstanding;
    // false when nothing was asked.
    bool RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send);
    bool RequestOutstanding() const { return requestOutstanding_; }
    void SetTotal(uint32_t total) { total_ = total; }
    void AddEntry(const std::u16string& name, const std::u16string& text, uint32_t value);
    int32_t Page() const { return page_; }
    uint32_t Total() const { return total_; }
    const std::vector<AbyssRankingEntry>& Entries() const { return entries_; }
    void Reset() { *this = CAbyssRankingMng{}; }
    // Whether the ranking window is open (it shows the manager's page).
    bool windowOpen = false;

private:
    int32_t page_ = 0;
    uint32_t total_ = 0;
    bool requestOutstanding_ = false;
    std::vector<AbyssRankingEntry> entries_;
};
