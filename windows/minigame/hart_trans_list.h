#pragma once
// The status-transfer list: the entries of the last search answer, and the
// list window with its remembered tab.
#include <cstdint>
#include <string>
#include <vector>

struct HartTransEntry {
    uint32_t id = 0;
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    std::u16string name;
    std::u16string text;
    uint16_t value = 0;
};

class CHartTransListMng {
public:
    static CHartTransListMng& GetInstance();
    void Clear() { entries_.clear(); }
    void AddEntry(const HartTransEntry& entry) { entries_.push_back(entry); }
    const std::vector<HartTransEntry>& Entries() const { return entries_; }
    // The time (milliseconds) of the last search sent.
    uint32_t lastRequestTime = 0;
    bool requested = false;

private:
    std::vector<HartTransEntry> entries_;
};

struct HartTransListWnd {
    bool open = false;
    int32_t tab = 0;  // remembered while the window is closed
    int32_t refreshes = 0;
};
HartTransListWnd& GetHartTransListWnd();
// Opens the list window on its remembered tab; an open one is activated
// and refreshed.
void OpenHartTransListWindow();

// The level range a search asks for by default: the own base level minus 4
// to plus 4, within 1 to 110.
struct LevelRange {
    uint8_t lowest = 1;
    uint8_t highest = 1;
};
LevelRange DefaultHartTransLevelRange(int32_t own_base_level);
