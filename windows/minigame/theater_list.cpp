#include "windows/minigame/theater_list.h"

#include <algorithm>
#include <utility>

TheaterListRecord& GetTheaterListRecord() {
    static TheaterListRecord record;
    return record;
}

void ResetTheaterListRecord() { GetTheaterListRecord() = TheaterListRecord{}; }

void OpenTheaterListWnd(uint32_t a, uint32_t b, const std::u16string& title) {
    TheaterListRecord& r = GetTheaterListRecord();
    r.open = true;
    r.a = a;
    r.b = b;
    r.title = title;
    r.shown = false;
    r.entries.clear();
    r.waitingTheater = a;
    ++r.otherWindowHides;
}

void AddTheaterListEntry(TheaterEntry entry) {
    std::vector<TheaterEntry>& entries = GetTheaterListRecord().entries;
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const TheaterEntry& e) { return e.a == entry.a; });
    if (same != entries.end()) {
        *same = std::move(entry);
        return;
    }
    entries.push_back(std::move(entry));
}

void ShowTheaterSchedule() {
    TheaterListRecord& r = GetTheaterListRecord();
    if (!r.open) return;
    std::erase_if(r.entries, [&](const TheaterEntry& e) { return e.a >= r.b; });
    std::stable_sort(r.entries.begin(), r.entries.end(),
                     [](const TheaterEntry& x, const TheaterEntry& y) { return x.a < y.a; });
    r.shown = true;
}

uint32_t GetTheaterListWaitingId() { return GetTheaterListRecord().waitingTheater; }
