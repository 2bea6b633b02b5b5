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
    // Where the book stands: the tab and page of the last page request, and
    // the place of the shown entry in its tab's list (page from 1, slot 0..5).
    int32_t tab = 0;
    int32_t page = 1;
    int32_t selectedTab = 0;
    int32_t selectedPage = 1;
    int32_t selectedSlot = 0;
    // An entry to open at the next toggle, and the piece (0..7) whose setting
    // starts once that page has come (-1: none).
    int32_t openEntryId = -1;
    int32_t openPieceIndex = -1;
    // The book window asks the player to confirm an action.
    bool confirmBoxOpen = false;

    TalewindPage* FindPage(uint16_t id);
    void ResetPages() { pages.clear(); }
    void SelectSlot(int32_t selectTab, int32_t selectPage, int32_t slot);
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

// Opens or closes the another-world book. An entry asked for (open-entry id)
// is requested at its tab and page; otherwise an open book (big or mini form)
// closes with the distribution window, and a closed one is requested at the
// own player's entry (the first page of tab 0 without one). The book opens
// when the server answers the page request (9124).
void ToggleAnotherTalewindWnd();
// Registers the book's toggle as the window routine
// "ToggleAnotherTalewindWnd" and the chat command "/ui_anotherbook".
void RegisterAnotherWorldWindows();
