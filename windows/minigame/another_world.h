#pragma once
// The another-world windows' open and refresh state (the book, its mini
// form and the distribution window), the another-world team, and the
// book's toggle. The book's data is AnotherTalewindBook (another_book.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A window the handlers open, close and refresh.
struct AnotherWindow {
    bool open = false;
    int32_t refreshes = 0;
    std::string layout;
    void Refresh() {
        if (open) ++refreshes;
    }
};
// Refreshes the open ones of the book, its mini form and the distribution
// window (the pool changed).
void RefreshAnotherBookForms();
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
    // What the capture window does with a capture (message 8102): 0 enter
    // it, 1 make it the group's capture (the leader), 2 only look.
    int32_t captureMode = 0;
    int32_t closes = 0;  // CloseAnotherWorldWnds calls
    void RemoveMember(int32_t k);
};
AnotherWorldTeam& GetAnotherWorldTeam();
// Closes the another-world windows (the order list and the capture window).
void CloseAnotherWorldWnds();
// The group's current capture (0 or below: none).
int32_t AnotherGroupCurrentCapture();
// The capture window closed: the order list takes input again and shows the
// group afresh.
void AfterAnotherCaptureWndClosed();

// Resets the book (its pool and show-counts too), the team and the windows.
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
// After a page answer: the piece whose setting was asked for (open-piece
// index) starts, in the big book.
void AfterAnotherBookPageAnswer();
