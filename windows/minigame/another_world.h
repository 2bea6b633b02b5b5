#pragma once
// The another-world windows' open and refresh state (the book, its mini
// form and the distribution window), the another-world team, and the
// book's toggle. The book's data is AnotherTalewindBook (another_book.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Refreshes the open ones of the book, its mini form and the distribution
// window (the pool changed).
void RefreshAnotherBookForms();
// The another-world group record: its members by slot, the capture mode,
// the member count the order list shows and the unit order (the group's
// header, id, kind, capacity, own place and capture, is GroupInfo of the
// group messages).
struct AnotherWorldMember {
    uint32_t charaId = 0;
    std::u16string name;
    uint32_t flags = 0;
    uint8_t byte = 0;
};
struct AnotherWorldTeam {
    static constexpr int32_t kSlots = 8;
    static constexpr uint32_t kReadyBit = 1;
    std::array<AnotherWorldMember, kSlots> members{};
    int32_t orderListSelection = -1;
    // The members the order list showed last (1 for a group of kind 1).
    int32_t memberCount = 0;
    // The group's unit order: three rows of three unit serials, the first of
    // each row that row's leader.
    std::array<int32_t, 9> unitOrder{};
    // What the capture window does with a capture (message 8102): 0 enter
    // it, 1 make it the group's capture (the leader), 2 only look.
    int32_t captureMode = 0;
    int32_t closes = 0;  // CloseAnotherWorldWnds calls
    void RemoveMember(int32_t k);
};
AnotherWorldTeam& GetAnotherWorldTeam();
// The group record's rules. All-ready: every occupied member but the own
// one, up to the member count, has the ready bit (true while the order list
// is closed). Own-ready: the own member's ready bit while it is open.
bool AnotherGroupAllReady();
bool AnotherGroupOwnReady();
// A unit serial (>= 0) of the group's unit order.
bool AnotherGroupContainsUnit(int32_t id);
// The unit setting window hands its formation back.
void SetAnotherGroupUnitOrder(const std::array<int32_t, 9>& ids);
// No group: the record and the group header emptied.
void ResetAnotherGroup();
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
