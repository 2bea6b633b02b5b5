#pragma once
// The another-world book and its windows (least versions): the book's pages
// as the server sends them, its request and display flags, the talewind
// points, and the book, mini and distribution windows' open and refresh
// state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TalewindPage {
    uint16_t id = 0;
    uint64_t value = 0;
    uint8_t flag = 0;
    std::array<uint64_t, 6> further{};
    bool made = false;
};

struct TalewindBook {
    std::vector<TalewindPage> pages;  // at most kTalewindPagesMax
    uint8_t pageCount = 0;
    uint8_t value1 = 0;
    uint8_t value2 = 0;
    uint64_t value3 = 0;
    int32_t activePage = -1;
    bool requestPending = false;
    bool shownOnce = false;
    bool skipRefresh = false;
    int32_t pageBeingMade = -1;
    std::u16string displayText;  // the first page's text for the current display
    int32_t displayRefreshes = 0;
    // The last accepted distribution: item ids and amounts.
    std::vector<std::pair<uint16_t, uint64_t>> distributed;

    TalewindPage* FindPage(uint16_t id);
    void ResetPages() { pages.clear(); }
};
constexpr size_t kTalewindPagesMax = 7;

TalewindBook& GetTalewindBook();
uint64_t& TalewindPoints();

// A window the handlers open, close and refresh.
struct AnotherWindow {
    bool open = false;
    int32_t refreshes = 0;
    int32_t pageDisplays = 0;  // page display updates
    int32_t selectionA = 0;
    int32_t selectionB = 0;
    std::string layout;
    void Refresh() {
        if (open) ++refreshes;
    }
};
AnotherWindow& GetAnotherTalewindWnd();
AnotherWindow& GetAnotherTalewindMiniWnd();
AnotherWindow& GetAnotherDistributeWnd();
// The another-world team: its members by slot and the order list and
// capture windows.
struct AnotherWorldMember {
    uint32_t charaId = 0;
    std::u16string name;
    uint32_t flags = 0;
    uint8_t byte = 0;
};
struct AnotherWorldTeam {
    static constexpr int32_t kSlots = 8;
    std::array<AnotherWorldMember, kSlots> members{};
    AnotherWindow orderList;
    int32_t orderListSelection = -1;
    AnotherWindow capture;
    int32_t closes = 0;  // CloseAnotherWorldWnds calls
    void RemoveMember(int32_t k);
};
AnotherWorldTeam& GetAnotherWorldTeam();
// Closes the another-world windows (the order list and the capture window).
void CloseAnotherWorldWnds();
void CloseAnotherCaptureWnd();

// Resets the book, the points, the team and the windows.
void ResetAnotherWorld();
