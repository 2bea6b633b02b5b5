#pragma once
// The title manager and the title window's list as the title handlers reach
// them: two tables of two 64-bit values per title id, the flag and value
// lists of the title list message, and the redraws of the list. Each redraw
// is counted so the handlers' effects can be seen.
#include <array>
#include <cstdint>
#include <vector>

struct CharaTitleEntry {
    uint64_t a = 0;
    uint64_t b = 0;
};

class CCharaTitleMng {
public:
    static CCharaTitleMng& Instance();
    // Table 0 is the first title table (9547), table 1 the second (9546).
    // The table grows to cover the id; ids past kMaxTitleId are refused.
    static constexpr uint32_t kMaxTitleId = 65535;
    bool SetEntry(int32_t table, uint32_t titleId, uint64_t a, uint64_t b);
    const std::vector<CharaTitleEntry>& Table(int32_t table) const { return tables_[table & 1]; }
    // The first pair (flags and values) and the second pair of 9545.
    void SetLists(std::vector<uint64_t> flags1, std::vector<uint64_t> values1, std::vector<uint64_t> flags2,
                  std::vector<uint64_t> values2);
    const std::vector<uint64_t>& Flags(int32_t pair) const { return pair == 0 ? flags1_ : flags2_; }
    const std::vector<uint64_t>& Values(int32_t pair) const { return pair == 0 ? values1_ : values2_; }
    void Clear();

private:
    std::array<std::vector<CharaTitleEntry>, 2> tables_;
    std::vector<uint64_t> flags1_, values1_, flags2_, values2_;
};

// The title window's list (`CCharaTitleWnd::CTitleList`): redrawn from the
// manager; rebuilt when the lists change.
void RedrawCharaTitleList();
void RebuildCharaTitleList();
int32_t GetCharaTitleListRedraws();
int32_t GetCharaTitleListRebuilds();
void ResetCharaTitleRecords();
