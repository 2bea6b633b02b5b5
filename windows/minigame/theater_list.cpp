#include "windows/minigame/theater_list.h"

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
    ++r.otherWindowHides;
}

void AddTheaterListEntry(TheaterEntry entry) { GetTheaterListRecord().entries.push_back(std::move(entry)); }

uint32_t GetTheaterListWaitingId() { return GetTheaterListRecord().waitingTheater; }
