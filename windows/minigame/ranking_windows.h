#pragma once
// The PVP ranking window as the lobby's ranking messages fill it (the fish
// ranking window is windows/castle/fish_ranking_wnd.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PvpRankingEntry {
    uint32_t value1 = 0;
    std::u16string name;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    int32_t job = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
    uint8_t race = 0;
};

class CPVPRankingWnd {
public:
    static CPVPRankingWnd& GetInstance();
    void Clear() { entries.clear(); }
    void AddEntry(const PvpRankingEntry& e) { entries.push_back(e); }
    // Rebuilds the pages and shows the window.
    void Show() { shown = true; }
    std::vector<PvpRankingEntry> entries;
    bool shown = false;
};
