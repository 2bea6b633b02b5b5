#pragma once
// The theater list window (`CTheaterListWnd`) as the theater handlers reach
// it: opened with two values under its title (hiding the other theater
// window), given its entries, and asked which theater it waits for. What it
// is given is recorded so the handlers' effects can be seen.
#include <cstdint>
#include <string>
#include <vector>

struct TheaterEntry {
    uint32_t a = 0;
    uint32_t b = 0;
    std::u16string title;
    std::u16string text;
};

struct TheaterListRecord {
    bool open = false;
    bool shown = false;  // hidden while the schedule arrives
    uint32_t a = 0;      // list id
    uint32_t b = 0;      // key limit
    std::u16string title;
    int32_t otherWindowHides = 0;
    std::vector<TheaterEntry> entries;
    uint32_t waitingTheater = 0;  // 0: waits for none
};

// Opened hidden with its list id and key limit; it then waits for that list.
void OpenTheaterListWnd(uint32_t a, uint32_t b, const std::u16string& title);
// An entry of an existing key (a) replaces it in place.
void AddTheaterListEntry(TheaterEntry entry);
// The schedule is complete (event 25): entries at or past the key limit
// go, the rest sorted by key, and the window shows.
void ShowTheaterSchedule();
// The theater the list waits for (0 none).
uint32_t GetTheaterListWaitingId();
TheaterListRecord& GetTheaterListRecord();
void ResetTheaterListRecord();
