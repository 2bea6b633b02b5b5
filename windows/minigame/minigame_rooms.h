#pragma once
// The minigame lobby's shared state: the listed rooms of one game type
// (fifteen a page, filled by the lobby's list message), the room the player
// last chose to join, and the settings of the room being joined or played
// (also written by the lobby's room-entry message). The paging and joining
// rules are plain functions a test drives; the senders are services a test
// replaces. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MinigameRoom {
    std::u16string title;
    std::u16string owner;
    std::u16string members;  // "players/maximum"
    std::u16string comment;
    int32_t maxPlayers = 0;
    uint16_t roomId = 0;     // 0 ends the list
    uint8_t hasPassword = 0;
    uint8_t closed = 0;
    uint32_t ruleFlags = 0;  // bit i: rule i of the type
    int32_t gameCount = 0;
};

struct MinigameRoomList {
    static constexpr int32_t kRoomsPerPage = 15;
    std::vector<MinigameRoom> rooms;
    uint8_t listType = 0;
    uint8_t joinedType = 0;
    int32_t pageCount = 0;
    int32_t page = 0;
    uint8_t requestPending = 0;
};
MinigameRoomList& GetMinigameRoomList();

struct MinigameRoomSettings {
    uint8_t gameType = 0;
    int32_t maxPlayers = 0;
    int32_t gameCount = 0;
    uint32_t ruleFlags = 0;  // bit 2 also lets the card table recognise runs
    int32_t stake = 0;
    int32_t hasPassword = 0;
};
MinigameRoomSettings& GetMinigameRoomSettings();
int32_t& MinigameSelectedRoomId();

// What the lobby windows send and ask; a test installs its own.
struct MinigameLobbyServices {
    std::function<int32_t(uint8_t type, uint32_t page)> requestList;                            // 390
    std::function<int32_t(uint32_t room, uint8_t type, const std::u16string& password)> join;   // 385
    std::function<int32_t(uint8_t type, const std::u16string& name, const std::u16string& comment,
                          const std::u16string& password, uint16_t size, uint16_t games, uint32_t rules)>
        create;                                                                                  // 380
    std::function<int32_t()> currentRoom;  // the minigame room the player is in; below 1 none
    std::function<bool()> tableOpen;       // the card table is open
};
MinigameLobbyServices& GetMinigameLobbyServices();

// The first step of a list message: type, page and page count, the rooms
// removed, the pending request cleared.
void OnRoomListHeader(uint8_t type, int32_t page, int32_t pageCount);
void AddRoom(const MinigameRoom& room);
// The page the next (+1) or previous (-1) button asks for: after the last
// page comes 0, before page 0 the page count itself.
int32_t MinigameStepPage(int32_t page, int32_t pageCount, int32_t step);
// Asks for a page (clamped to 0..page count) unless a request is pending;
// true when one went out.
bool RequestRoomListPage(int32_t page);
// Asks for a type's first page (the list window's opening and type change).
bool RequestRoomListOfType(uint8_t type);

// How a row's join button shows.
struct MinigameJoinButton {
    std::array<int32_t, 5> images{};  // normal, pressed, hover, focus, disabled
    bool enabled = false;
};
MinigameJoinButton MinigameJoinButtonOf(const MinigameRoom& room, int32_t currentRoom);

enum class MinigameJoinStep { None, ConfirmLeave, RuleWindow };
// A join button pressed: the own room asks to leave; another sets the
// selected room and the settings of the room being joined.
MinigameJoinStep ChooseMinigameRoom(int32_t row);

// The rule window's OK outside the card table: a room with a password asks
// for it; otherwise 385 goes out with no password. True when the window may
// close.
enum class MinigameRuleOk { Close, AskPassword, Sent, NotSent };
MinigameRuleOk ConfirmMinigameRules();
