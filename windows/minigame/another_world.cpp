#include "windows/minigame/another_world.h"

TalewindPage* TalewindBook::FindPage(uint16_t id) {
    for (TalewindPage& page : pages) {
        if (page.id == id) return &page;
    }
    return nullptr;
}

TalewindBook& GetTalewindBook() {
    static TalewindBook book;
    return book;
}

uint64_t& TalewindPoints() {
    static uint64_t points = 0;
    return points;
}

AnotherWindow& GetAnotherTalewindWnd() {
    static AnotherWindow window;
    return window;
}

AnotherWindow& GetAnotherTalewindMiniWnd() {
    static AnotherWindow window;
    return window;
}

AnotherWindow& GetAnotherDistributeWnd() {
    static AnotherWindow window;
    return window;
}

void AnotherWorldTeam::RemoveMember(int32_t k) {
    if (k < 0 || k >= kSlots) return;
    for (int32_t i = k; i + 1 < kSlots; ++i) members[static_cast<size_t>(i)] = members[static_cast<size_t>(i + 1)];
    members[kSlots - 1] = AnotherWorldMember{};
}

AnotherWorldTeam& GetAnotherWorldTeam() {
    static AnotherWorldTeam team;
    return team;
}

void CloseAnotherWorldWnds() {
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    team.orderList.open = false;
    team.capture.open = false;
    ++team.closes;
}

void CloseAnotherCaptureWnd() { GetAnotherWorldTeam().capture.open = false; }

void ResetAnotherWorld() {
    GetAnotherWorldTeam() = AnotherWorldTeam{};
    GetTalewindBook() = TalewindBook{};
    TalewindPoints() = 0;
    GetAnotherTalewindWnd() = AnotherWindow{};
    GetAnotherTalewindMiniWnd() = AnotherWindow{};
    GetAnotherDistributeWnd() = AnotherWindow{};
}
